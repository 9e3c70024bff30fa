#include "game/screens/Intro.h"

namespace lurkpaw {

namespace {
constexpr int kLastFrame = 325;
}

Intro::Intro() : MovieClip("Intro") {
    addFrameScript(kLastFrame, &Intro::lastFrame);
    // A button pops in before the title lands: it answers as soon as it is there.
    addEventListener(runtime::Event::ENTER_FRAME, this, &Intro::onFrame);
}

void Intro::onFrame(runtime::Event&) {
    liven();
}

// Attaching the same handler again changes nothing, so this may run every frame; a button the
// timeline makes afresh (entering its span from outside) is found anew.
void Intro::liven() {
    if (auto* b = getChildByName("play_btn"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Intro::onPlay);
    if (auto* b = getChildByName("store_btn"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Intro::onStore);
}

void Intro::skipIntro() {
    if (!m_landed) gotoAndStop(kLastFrame);
}

void Intro::lastFrame() {
    stop();
    m_landed = true;
    removeEventListener(runtime::Event::ENTER_FRAME, this, &Intro::onFrame);
    // Once the title has landed the screen holds still: the tail ends its swing and rests.
    if (auto* tail = dynamic_cast<runtime::MovieClip*>(getChildByName("tail")))
        tail->addFrameScript(tail->totalFrames(), [tail] { tail->stop(); });
    liven();
}

void Intro::onPlay(runtime::Event&) {
    dispatchEvent(PLAY_CLICK);
}
void Intro::onStore(runtime::Event&) {
    dispatchEvent(STORE_CLICK);
}

}  // namespace lurkpaw
