/*
 * Plays to frame 30 and rests there, while the cat's button, hooked on frame 1, passes its taps on
 * as "catFound".
 */
#include "game/levels/clips/Market_fishFall.h"

namespace lurkpaw {

const SceneRow& Market_fishFall::row() {
    static const SceneRow r{.id = "Market_fishFall", .children = {{.path = "catBtn", .cat = true}}};
    return r;
}

Market_fishFall::Market_fishFall() : MovieClip(row().id) {
    addFrameScript(1, &Market_fishFall::frame1);
    addFrameScript(30, [this] { stop(); });
}

void Market_fishFall::frame1() {
    if (auto* cat = getChildByName("catBtn"))
        cat->addEventListener(runtime::MouseEvent::CLICK, this, &Market_fishFall::handleCatClick);
}

// The handler stays attached, so a second tap dispatches again.
void Market_fishFall::handleCatClick(runtime::Event&) {
    dispatchEvent("catFound");
}

}  // namespace lurkpaw
