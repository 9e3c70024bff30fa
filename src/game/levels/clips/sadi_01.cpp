#include "game/levels/clips/sadi_01.h"

namespace lurkpaw {

namespace {
using runtime::Event;
using runtime::MouseEvent;
}  // namespace

const SceneRow& sadi_01::row() {
    static const SceneRow r{.id = "sadi_01",
                            .children = {{.path = "the_saadi"}, {.path = "fall", .frame = 2}}};
    return r;
}

sadi_01::sadi_01() : MovieClip(row().id) {
    addFrameScript(1, &sadi_01::frame1);
    addFrameScript(2, &sadi_01::frame2);
    addFrameScript(29, [this] { stop(); });
}

void sadi_01::frame1() {
    stop();
    m_cloth = child("the_saadi");
    if (!m_cloth) return;
    m_bounds = {m_cloth->x, m_cloth->y, 0, kDragDepth};
    m_cloth->addEventListener(MouseEvent::MOUSE_DOWN, this, &sadi_01::startVastraHaran);
    m_cloth->addEventListener(MouseEvent::MOUSE_UP, this, &sadi_01::stopVastraHaran);
    // Roll-out rather than mouse-out: moving between the cloth's own pieces is not leaving it.
    m_cloth->addEventListener(MouseEvent::ROLL_OUT, this, &sadi_01::onMouseOut);
    addEventListener(Event::ENTER_FRAME, this, &sadi_01::checkSaadiDrop);
}

void sadi_01::startVastraHaran(Event&) {
    m_cloth->startDrag(false, m_bounds);
}

void sadi_01::stopVastraHaran(Event&) {
    m_cloth->stopDrag();
}

void sadi_01::onMouseOut(Event&) {
    m_cloth->stopDrag();
}

// Pulled far enough, the cloth leaves the hand: the drag ends here, not when the finger lifts.
void sadi_01::checkSaadiDrop(Event&) {
    if (!m_cloth || m_cloth->y < kFallY) return;
    m_cloth->removeEventListener(MouseEvent::MOUSE_DOWN, this, &sadi_01::startVastraHaran);
    m_cloth->removeEventListener(MouseEvent::MOUSE_UP, this, &sadi_01::stopVastraHaran);
    m_cloth->removeEventListener(MouseEvent::ROLL_OUT, this, &sadi_01::onMouseOut);
    removeEventListener(Event::ENTER_FRAME, this, &sadi_01::checkSaadiDrop);
    m_cloth->stopDrag();
    m_dropAt = {m_cloth->x, m_cloth->y};
    m_cloth = nullptr;  // frame 2 lets it go
    gotoAndPlay(2);
}

// The falling cloth starts where the hand let go of it.
void sadi_01::frame2() {
    if (auto* fall = child("fall")) {
        fall->x = m_dropAt.x;
        fall->y = m_dropAt.y;
    }
}

}  // namespace lurkpaw
