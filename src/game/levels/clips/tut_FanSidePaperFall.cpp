/*
 * Hooks the cat's button on frame 1 and stops on frame 102; a tap on the cat goes out as
 * "catFound" whether the clip is still playing or at rest.
 */
#include "game/levels/clips/tut_FanSidePaperFall.h"

namespace lurkpaw {

const SceneRow& tut_FanSidePaperFall::row() {
    static const SceneRow r{.id = "tut_FanSidePaperFall", .children = {{.path = "catBtn", .cat = true}}};
    return r;
}

tut_FanSidePaperFall::tut_FanSidePaperFall() : MovieClip(row().id) {
    addFrameScript(1, [this] {
        if (auto* cat = getChildByName("catBtn"))
            cat->addEventListener(runtime::MouseEvent::CLICK, this, &tut_FanSidePaperFall::onCat);
    });
    addFrameScript(102, [this] { stop(); });
}

void tut_FanSidePaperFall::onCat(runtime::Event&) {
    dispatchEvent("catFound");
}

}  // namespace lurkpaw
