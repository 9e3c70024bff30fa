#pragma once

#include <vector>

#include "game/levels/CatPuzzle.h"

namespace lurkpaw {

struct PiecePuzzleDef {
    const char* id;
    int lastFrame;  // where the piece comes to rest, out of the way
    AfterCat after = AfterCat::NextLevel;
};

// A piece (puzzlePiece) lies over the cat (catBtn); a tap plays it off from frame 2. The cat's
// button is live from the start: only the piece over it keeps it out of reach.
class PiecePuzzle : public CatPuzzle {
public:
    explicit PiecePuzzle(const PiecePuzzleDef& def);
    static const std::vector<PiecePuzzleDef>& table();

private:
    void frame1();
    void onPiece(runtime::Event&);
    void onCat(runtime::Event&);
    void onCatClicked(runtime::Event&);

    runtime::DisplayObject* m_piece = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
};

}  // namespace lurkpaw
