/*
 * Moves a clip between three frames in reply to taps and listens to the piece that the new frame
 * brings. The value of showCat at the moment of the tap picks the frame; an event from the piece
 * returns the clip to frame 1, and a tap on the cat button calls the owner's callback.
 */
#include "game/core/InteractiveObject.h"

namespace lurkpaw {

InteractiveObject::InteractiveObject(const runtime::Symbol& symbol) : MovieClip(&symbol) {
    gotoAndStop(1);
    addEventListeners();
}

void InteractiveObject::addEventListeners() {
    addEventListener(runtime::MouseEvent::CLICK, this, &InteractiveObject::handleInteractiveObject);
}

void InteractiveObject::handleInteractiveObject(runtime::Event&) {
    if (showCat) {
        // The frame must change first: iObj() looks among the children on show, and the cat's
        // piece belongs to this frame.
        gotoAndStop(3);
        if (auto* anim = iObj()) {
            if (auto* cat = anim->getChildByName("catBtn"))
                cat->addEventListener(runtime::MouseEvent::CLICK, this, &InteractiveObject::handleCatBtn);
            anim->addEventListener("reset", this, &InteractiveObject::handleReset);
        }
    } else {
        gotoAndStop(2);
        if (auto* anim = iObj())
            anim->addEventListener("animComplete", this, &InteractiveObject::handleAnimComplete);
    }
}

void InteractiveObject::handleAnimComplete(runtime::Event&) {
    gotoAndStop(1);
}

void InteractiveObject::handleReset(runtime::Event&) {
    gotoAndStop(1);
}

void InteractiveObject::handleCatBtn(runtime::Event&) {
    if (catFoundCallBack) catFoundCallBack();
}

void InteractiveObject::removeListeners() {
    removeEventListener(runtime::MouseEvent::CLICK, this, &InteractiveObject::handleInteractiveObject);
    auto* anim = iObj();
    if (!anim) return;
    // The frame on show tells which handlers were attached to its piece, so this test must mirror
    // the two branches of handleInteractiveObject.
    if (currentFrame() == 3) {
        if (auto* cat = anim->getChildByName("catBtn"))
            cat->removeEventListener(runtime::MouseEvent::CLICK, this, &InteractiveObject::handleCatBtn);
        anim->removeEventListener("reset", this, &InteractiveObject::handleReset);
    } else {
        anim->removeEventListener("animComplete", this, &InteractiveObject::handleAnimComplete);
    }
}

}  // namespace lurkpaw
