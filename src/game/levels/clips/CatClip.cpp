/*
 * Builds a revealed cat from a table row: frame 1 hooks the cat's button, the row's last frame
 * stops playback, and a tap is passed on as "catClicked" without changing what the clip is doing.
 */
#include "game/levels/clips/CatClip.h"

namespace lurkpaw {

const std::vector<CatClipDef>& CatClip::table() {
    static const std::vector<CatClipDef> defs = {
        {.id = "cutTheRope2c", .lastFrame = 51},
        {.id = "cutTheRopeA", .lastFrame = 58},
    };
    return defs;
}

CatClip::CatClip(const CatClipDef& def) : MovieClip(def.id) {
    addFrameScript(1, [this] {
        if (auto* cat = child("catBtn"))
            cat->addEventListener(runtime::MouseEvent::CLICK, this, &CatClip::onCat);
    });
    addFrameScript(def.lastFrame, [this] { stop(); });
}

void CatClip::onCat(runtime::Event&) {
    dispatchEvent("catClicked");
}

}  // namespace lurkpaw
