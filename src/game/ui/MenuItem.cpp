/*
 * Turns a click on the child btn into MenuClick in two steps: onBtn sends CustomClick from the
 * item, and the item's own listener answers it. Frame 2's script connects btn, so frame 1 offers
 * no click.
 */
#include "game/ui/MenuItem.h"

#include "game/ui/CustomButton.h"

namespace lurkpaw {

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
