#pragma once

#include "game/levels/CatPuzzle.h"

namespace lurkpaw {

// The cat hangs on a rope: the first tap anywhere cuts it, frame 2 places the cat clip (movie2),
// and its "catClicked" finds the cat.
class RopePuzzle : public CatPuzzle {
public:
    explicit RopePuzzle(const CatPuzzleDef& def);

private:
    void frame1();
    void onTap(runtime::Event&);
    void onRopeCut(runtime::Event&);
    void onCatClicked(runtime::Event&);

    runtime::DisplayObject* m_cat = nullptr;
};

}  // namespace lurkpaw
