/*
 * Runs a blink as two one-shot timers that start each other: init schedules open, open schedules
 * close, and close schedules the next open. Each jump of the clip is followed by listenButton,
 * since another frame may hold another button instance, and only then is visibility set on the
 * button found. A tap on the button breaks the cycle and ends the level.
 */
#include "game/levels/BlinkScene.h"

#include "game/core/RandomNumber.h"

namespace lurkpaw {

// The button is looked up again on every frame the scene shows: at rest, shut and open.
std::vector<Bind> BlinkDef::binds() const {
    // Level25 lists frames 1 and 19, then 20 to 30. A row whose closedFrame is 1 lists that frame
    // twice.
    Bind eyes{.path = clip};
    for (int f : {1, closedFrame}) eyes.inside.push_back({.path = button, .frame = f, .cat = true});
    for (int f = openMin; f <= openMax; ++f) eyes.inside.push_back({.path = button, .frame = f, .cat = true});
    return {eyes};
}

const std::vector<BlinkDef>& BlinkScene::table() {
    // Level40 rests on frame 26, which is also in its opening range, so there the button's
    // visibility alone can tell open from shut.
    static const std::vector<BlinkDef> defs = {
        {.id = "Level7",
         .clip = "level7",
         .button = "eyeBtn",
         .openMin = 2,
         .openMax = 5,
         .openMs = 500,
         .closedFrame = 1},
        {.id = "Level25", .openMin = 20, .openMax = 30, .closedFrame = 19},
        {.id = "Level40", .shownAtStart = true, .openMin = 26, .openMax = 32, .closedFrame = 26},
    };
    return defs;
}

// The row is kept by reference, so it must outlive the scene; rows of the static table do.
BlinkScene::BlinkScene(const BlinkDef& def) : LevelScene(def.id), m_def(def) {}

void BlinkScene::listenButton() {
    // The button may be a new instance on each frame of the clip.
    m_button = m_clip ? m_clip->getChildByName(m_def.button) : nullptr;
    if (m_button) m_button->addEventListener(runtime::MouseEvent::CLICK, this, &BlinkScene::onCat);
}

void BlinkScene::init() {
    m_clip = child<runtime::MovieClip>(m_def.clip);
    listenButton();
    if (m_button) m_button->visible = m_def.shownAtStart;
    m_open = after(m_def.closedMs, [this] { open(); });
}

void BlinkScene::open() {
    int f = RandomNumber::randomNumWithin(m_def.openMin, m_def.openMax);
    if (m_clip) m_clip->gotoAndStop(f);
    listenButton();
    if (m_button) m_button->visible = true;
    m_close = after(m_def.openMs, [this] { close(); });
}

void BlinkScene::close() {
    // Hidden before the jump and again after it, because the second lookup may return a different
    // instance that is still visible.
    if (m_button) m_button->visible = false;
    if (m_clip) m_clip->gotoAndStop(m_def.closedFrame);
    listenButton();
    if (m_button) m_button->visible = false;
    m_open = after(m_def.closedMs, [this] { open(); });
}

void BlinkScene::onCat(runtime::Event& e) {
    if (auto* b = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
        b->removeEventListener(runtime::MouseEvent::CLICK, this, &BlinkScene::onCat);
    // Either timer may be pending: Level40 shows its button from the start, so a tap can come
    // before the first open. Cancelling both keeps the clip from moving on after the cat is found.
    m_open.cancel();
    m_close.cancel();
    found();
}

}  // namespace lurkpaw
