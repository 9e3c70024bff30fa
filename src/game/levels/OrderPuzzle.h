#pragma once

#include "game/levels/CatPuzzle.h"

namespace lurkpaw {

// Two things to do in order: move the cart (movFrame2, its ballBtn) out of the way, then open
// the box (movFrame1, its boxBtn). The box opened first plays its wrong answer (frame 2) and
// comes back on "reset"; opened after the cart has moved it shows the cat (frame 3).
class OrderPuzzle : public CatPuzzle {
public:
    explicit OrderPuzzle(const CatPuzzleDef& def);

    bool cartMoved() const { return m_cartMoved; }

private:
    void listen(bool on);
    void onBall(runtime::Event&);
    void onBox(runtime::Event&);
    void onReset(runtime::Event&);
    void onCat(runtime::Event&);

    runtime::MovieClip* m_cart = nullptr;
    runtime::MovieClip* m_box = nullptr;
    runtime::DisplayObject* m_ball = nullptr;
    runtime::DisplayObject* m_boxBtn = nullptr;
    runtime::DisplayObject* m_wrong = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
    bool m_cartMoved = false;
};

}  // namespace lurkpaw
