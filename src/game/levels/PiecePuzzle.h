#pragma once

#include "game/levels/CatPuzzle.h"

namespace lurkpaw {

// A piece (puzzlePiece) lies over the cat (catBtn); a tap plays it off from frame 2. The cat's
// button is live from the start: only the piece over it keeps it out of reach.
class PiecePuzzle : public CatPuzzle {
public:
    explicit PiecePuzzle(const CatPuzzleDef& def);

private:
    void frame1();
    void onPiece(runtime::Event&);
    void onCat(runtime::Event&);
    void onCatClicked(runtime::Event&);

    runtime::DisplayObject* m_piece = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
};

}  // namespace lurkpaw
