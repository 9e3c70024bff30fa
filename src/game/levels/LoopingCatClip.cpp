/*
 * Builds a clip from its table row: each armed frame runs arm(), which looks up kittyBtn and
 * listens for a click on it, and onCat() passes that click on as "kittyFound" for the clip's
 * owner.
 */
#include "game/levels/LoopingCatClip.h"

namespace lurkpaw {

const std::vector<LoopingCatClipDef>& LoopingCatClip::table() {
    static const std::vector<LoopingCatClipDef> defs = {
        {.symbol = "level_6_anim", .armedFrames = {9, 28, 68, 85, 117, 138, 171, 204}},
    };
    return defs;
}

LoopingCatClip::LoopingCatClip(const LoopingCatClipDef& def) : MovieClip(def.symbol) {
    addFrameScript(1, [] {});
    for (int f : def.armedFrames) addFrameScript(f, [this] { arm(); });
}

void LoopingCatClip::arm() {
    if (auto* cat = getChildByName("kittyBtn"))
        cat->addEventListener(runtime::MouseEvent::CLICK, this, &LoopingCatClip::onCat);
}

void LoopingCatClip::onCat(runtime::Event&) {
    dispatchEvent("kittyFound");
}

}  // namespace lurkpaw
