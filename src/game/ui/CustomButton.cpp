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

MenuItem::MenuItem(const runtime::Symbol& symbol) : MovieClip(&symbol) {
    addEventListener(CustomButton::CUSTOM_CLICK, this, &MenuItem::onCustomClick);
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, &MenuItem::frame2);
    gotoAndStop(1);
}

void MenuItem::frame2() {
    stop();
    if (auto* btn = getChildByName("btn"))
        btn->addEventListener(runtime::MouseEvent::CLICK, this, &MenuItem::onBtn);
}

void MenuItem::onBtn(runtime::Event&) {
    dispatchEvent(CustomButton::CUSTOM_CLICK);
}

void MenuItem::onCustomClick(runtime::Event&) {
    dispatchEvent(MENU_CLICK);
}

}  // namespace lurkpaw
