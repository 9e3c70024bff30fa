/*
 * Plays a wrong answer to its row's last frame, holds it there for the row's delay, then
 * dispatches "reset".
 */
#include "game/levels/clips/WrongAnswerClip.h"

namespace lurkpaw {

const std::vector<WrongAnswerClipDef>& WrongAnswerClip::table() {
    static const std::vector<WrongAnswerClipDef> defs = {
        {.id = "cutTheRop10a", .lastFrame = 18},  {.id = "cutTheRop112a", .lastFrame = 119},
        {.id = "cutTheRop113a", .lastFrame = 68}, {.id = "cutTheRope2b", .lastFrame = 26},
        {.id = "cutTheRope3b", .lastFrame = 32},  {.id = "cutTheRope4b", .lastFrame = 28, .resetMs = 750},
        {.id = "cutTheRope6a", .lastFrame = 34},  {.id = "cuttheRope9a", .lastFrame = 30},
    };
    return defs;
}

WrongAnswerClip::WrongAnswerClip(const WrongAnswerClipDef& def) : Scene(def.id) {
    // The delay is copied into the script, which then needs no reference to the row: 750 ms for
    // "cutTheRope4b", 500 for the others.
    addFrameScript(def.lastFrame, [this, ms = def.resetMs] {
        stop();
        after(ms, [this] { dispatchEvent("reset"); });
    });
}

}  // namespace lurkpaw
