/*
 * Plays its animation to frame 89, stops there and only then wires its buttons, so earlier taps do
 * nothing. One handler serves them all and turns the tapped button's name into the event its
 * listeners wait for.
 */
#include "game/screens/EndScreenNew.h"

namespace lurkpaw {

EndScreenNew::EndScreenNew() : MovieClip("EndScreenNew") {
    addFrameScript(89, &EndScreenNew::lastFrame);
}

void EndScreenNew::lastFrame() {
    stop();
    for (const char* n : {"share_btn", "menu_btn", "restart_btn", "rate_btn"})
        if (auto* b = getChildByName(n))
            b->addEventListener(runtime::MouseEvent::CLICK, this, &EndScreenNew::onButton);
}

void EndScreenNew::onButton(runtime::Event& e) {
    auto* b = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
    if (!b) return;
    const std::string& n = b->name;
    // Only four names are wired to this handler, so whatever is not matched here is rate_btn. A
    // fifth button would also report "rate" until it has a case of its own.
    dispatchEvent(n == "share_btn"     ? "share"
                  : n == "menu_btn"    ? "menu"
                  : n == "restart_btn" ? "restart"
                                       : "rate");
}

}  // namespace lurkpaw
