#include "game/levels/OrderPuzzle.h"

namespace lurkpaw {

using runtime::MouseEvent;

OrderPuzzle::OrderPuzzle(const CatPuzzleDef& def) : CatPuzzle(def) {
    m_cart = child<runtime::MovieClip>("movFrame2");
    m_box = child<runtime::MovieClip>("movFrame1");
    listen(true);
}

// The ball and the box as they stand now (the box's button is new each time it shows frame 1).
void OrderPuzzle::listen(bool on) {
    if (on) {
        m_ball = child("movFrame2.ballBtn");
        m_boxBtn = child("movFrame1.boxBtn");
    }
    for (auto [button, handler] :
         {std::pair{m_ball, &OrderPuzzle::onBall}, std::pair{m_boxBtn, &OrderPuzzle::onBox}}) {
        if (!button) continue;
        if (on)
            button->addEventListener(MouseEvent::CLICK, this, handler);
        else
            button->removeEventListener(MouseEvent::CLICK, this, handler);
    }
}

// The ball stays live: a second tap rolls the cart away again from its frame 2.
void OrderPuzzle::onBall(runtime::Event&) {
    m_cart->gotoAndPlay(2);
    m_cartMoved = true;
}

void OrderPuzzle::onBox(runtime::Event&) {
    if (m_cartMoved) {
        // The ball is let go too: the cart rolling back through its frame 2 would pass over the
        // cat now on show.
        listen(false);
        m_box->gotoAndPlay(3);
        m_cat = child("movFrame1.boxFrame3.catBtn");
        if (m_cat) m_cat->addEventListener(MouseEvent::CLICK, this, &OrderPuzzle::onCat);
        return;
    }
    m_box->gotoAndPlay(2);
    m_boxBtn = nullptr;  // gone with the box's frame 1; the reset finds the new one
    m_wrong = child("movFrame1.boxFrame2");
    if (m_wrong) m_wrong->addEventListener("reset", this, &OrderPuzzle::onReset);
}

void OrderPuzzle::onReset(runtime::Event&) {
    m_wrong->removeEventListener("reset", this, &OrderPuzzle::onReset);
    m_box->gotoAndStop(1);
    listen(true);
}

void OrderPuzzle::onCat(runtime::Event&) {
    m_cat->removeEventListener(MouseEvent::CLICK, this, &OrderPuzzle::onCat);
    found();
}

}  // namespace lurkpaw
