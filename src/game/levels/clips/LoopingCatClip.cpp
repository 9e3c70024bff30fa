/*
 * Turns a table row of frame numbers into frame scripts that attach or detach the cat button's tap
 * handler as the loop plays. A tap while the handler is attached goes out as "kittyFound". The
 * binds are worked out from the same row, so both follow one set of numbers.
 */
#include "game/levels/clips/LoopingCatClip.h"

namespace lurkpaw {

// Each button armed lasts until the frame that disarms it.
std::vector<Bind> LoopingCatClipDef::binds() const {
    std::vector<Bind> out;
    for (int f : armedFrames) {
        int until = 0;
        // The nearest disarming frame after f wins, whatever the order of the list; 0 means none
        // was found. In "_19", frame 1 lasts until 65, while 71 has no later disarming frame and
        // takes the restart at 146.
        for (int d : disarmedFrames)
            if (d > f && (!until || d < until)) until = d;
        if (!until && restartFrame > f) until = restartFrame;
        out.push_back({.path = "kittyBtn", .frame = f, .to = until, .cat = true});
    }
    return out;
}

const std::vector<LoopingCatClipDef>& LoopingCatClip::table() {
    static const std::vector<LoopingCatClipDef> defs = {
        {.id = "level_6_anim", .armedFrames = {9, 28, 68, 85, 117, 138, 171, 204}},
        {.id = "window_level_cat_movement", .armedFrames = {1}, .disarmedFrames = {23}},
        {.id = "transmission_level_assets_kittywalkcopy", .armedFrames = {1}, .disarmedFrames = {19}},
        {.id = "_19", .armedFrames = {1, 71}, .disarmedFrames = {65}, .restartFrame = 146},
    };
    return defs;
}

LoopingCatClip::LoopingCatClip(const LoopingCatClipDef& def) : MovieClip(def.id) {
    addFrameScript(1, [] {});
    for (int f : def.armedFrames) addFrameScript(f, [this] { arm(true); });
    for (int f : def.disarmedFrames) addFrameScript(f, [this] { arm(false); });
    if (def.restartFrame)
        addFrameScript(def.restartFrame, [this] {
            // The handler comes off before the jump; in the one row that restarts, frame 1
            // attaches it again.
            arm(false);
            gotoAndPlay(1);
        });
}

void LoopingCatClip::arm(bool on) {
    auto* cat = getChildByName("kittyBtn");
    if (!cat) return;
    if (on)
        cat->addEventListener(runtime::MouseEvent::CLICK, this, &LoopingCatClip::onCat);
    else
        cat->removeEventListener(runtime::MouseEvent::CLICK, this, &LoopingCatClip::onCat);
}

void LoopingCatClip::onCat(runtime::Event&) {
    dispatchEvent("kittyFound");
}

}  // namespace lurkpaw
