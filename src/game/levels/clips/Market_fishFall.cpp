#include "game/levels/clips/Market_fishFall.h"

namespace lurkpaw {

Market_fishFall::Market_fishFall() : MovieClip("Market_fishFall") {
    addFrameScript(1, &Market_fishFall::frame1);
    addFrameScript(30, [this] { stop(); });
}

void Market_fishFall::frame1() {
    if (auto* cat = getChildByName("catBtn"))
        cat->addEventListener(runtime::MouseEvent::CLICK, this, &Market_fishFall::handleCatClick);
}

void Market_fishFall::handleCatClick(runtime::Event&) {
    dispatchEvent("catFound");
}

}  // namespace lurkpaw
