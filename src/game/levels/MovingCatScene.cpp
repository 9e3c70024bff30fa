/*
 * Keeps a scene's cat on the move until it is tapped. init() finds the cat, then move() draws a
 * random place and arranges its own next call, through the tween's end for Glide or a timer for
 * Jump; onCat() breaks that chain and reports the find.
 */
#include "game/levels/MovingCatScene.h"

#include "game/core/RandomNumber.h"

namespace lurkpaw {

namespace {
using Motion = MovingCatDef::Motion;
}  // namespace

const std::vector<MovingCatDef>& MovingCatScene::table() {
    static const std::vector<MovingCatDef> defs = {
        {.id = "Level10",
         .cat = "kitty",
         .motion = Motion::Glide,
         .xMin = 62,
         .xMax = 730,
         .yMin = 69,
         .yMax = 411,
         .firstMs = 0},
        {.id = "Level27",
         .cat = "eyes",
         .motion = Motion::Jump,
         .xMin = 82,
         .xMax = 718,
         .yMin = 74,
         .yMax = 400,
         .firstMs = 500},
    };
    return defs;
}

// m_def is a reference, so the row must outlive the scene, as the rows of the static table() do.
MovingCatScene::MovingCatScene(const MovingCatDef& def) : LevelScene(def.id), m_def(def) {}

void MovingCatScene::init() {
    m_cat = child(m_def.cat);
    if (!m_cat) return;
    m_cat->addEventListener(runtime::MouseEvent::CLICK, this, &MovingCatScene::onCat);
    if (m_def.firstMs > 0)
        m_next = after(m_def.firstMs, [this] { move(); });
    else
        move();
}

void MovingCatScene::move() {
    double x = RandomNumber::randomNumWithin(m_def.xMin, m_def.xMax);
    double y = RandomNumber::randomNumWithin(m_def.yMin, m_def.yMax);
    if (m_def.motion == Motion::Glide) {
        // Eased at both ends, so the cat slows where it turns: the moment to catch it.
        tween(m_cat, m_def.moveMs,
              {.to = {{runtime::TweenProp::X, x}, {runtime::TweenProp::Y, y}},
               .ease = runtime::Ease::SineInOut,
               .onComplete = [this] { move(); }});
    } else {
        m_cat->x = x;
        m_cat->y = y;
        // The handle is kept so that onCat() can cancel the jump still to come.
        m_next = after(m_def.moveMs, [this] { move(); });
    }
}

void MovingCatScene::onCat(runtime::Event&) {
    // Glide's next move hangs on the tween and Jump's on m_next, so both are stopped, whichever
    // motion the row has.
    killTweens(m_cat);
    m_cat->removeEventListener(runtime::MouseEvent::CLICK, this, &MovingCatScene::onCat);
    m_next.cancel();
    found();
}

}  // namespace lurkpaw
