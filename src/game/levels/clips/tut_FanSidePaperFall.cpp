#include "game/levels/clips/tut_FanSidePaperFall.h"

namespace lurkpaw {

tut_FanSidePaperFall::tut_FanSidePaperFall() : MovieClip("tut_FanSidePaperFall") {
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
