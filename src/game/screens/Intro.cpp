#include "game/screens/Intro.h"

namespace lurkpaw {

Intro::Intro() : MovieClip("Intro") {
    addFrameScript(325, &Intro::lastFrame);
}

// Before this frame the buttons react to nothing: the player cannot leave mid-intro.
void Intro::lastFrame() {
    stop();
    // Once the title has landed the screen holds still: the tail ends its swing and rests.
    if (auto* tail = dynamic_cast<runtime::MovieClip*>(getChildByName("tail")))
        tail->addFrameScript(tail->totalFrames(), [tail] { tail->stop(); });
    if (auto* b = child("play_btn")) b->addEventListener(runtime::MouseEvent::CLICK, this, &Intro::onPlay);
    if (auto* b = child("store_btn")) b->addEventListener(runtime::MouseEvent::CLICK, this, &Intro::onStore);
}

void Intro::onPlay(runtime::Event&) {
    dispatchEvent(PLAY_CLICK);
}
void Intro::onStore(runtime::Event&) {
    dispatchEvent(STORE_CLICK);
}

}  // namespace lurkpaw
