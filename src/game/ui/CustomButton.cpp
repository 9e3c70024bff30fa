/*
 * Listens for clicks only while enabled, stops each one and sends CustomClick in its place. The
 * frame is also the enabled state, so setEnableButton changes frame and listener together.
 */
#include "game/ui/CustomButton.h"

namespace lurkpaw {

CustomButton::CustomButton(const runtime::Symbol& symbol) : MovieClip(&symbol) {
    setEnableButton(true);
}

void CustomButton::setEnableButton(bool on) {
    if (on) {
        gotoAndStop(2);
        addEventListener(runtime::MouseEvent::CLICK, this, &CustomButton::onTap);
    } else {
        gotoAndStop(1);
        removeEventListener(runtime::MouseEvent::CLICK, this, &CustomButton::onTap);
    }
}

void CustomButton::onTap(runtime::Event& e) {
    e.stopImmediatePropagation();
    e.preventDefault();
    dispatchEvent(CUSTOM_CLICK);
}

}  // namespace lurkpaw
