#include "game/levels/clips/WrongAnswerClip.h"

namespace lurkpaw {

const std::vector<WrongAnswerClipDef>& WrongAnswerClip::table() {
    static const std::vector<WrongAnswerClipDef> defs = {
        {.symbol = "cutTheRop10a", .lastFrame = 18, .resetMs = 500},
        {.symbol = "cutTheRop112a", .lastFrame = 119, .resetMs = 500},
        {.symbol = "cutTheRop113a", .lastFrame = 68, .resetMs = 500},
        {.symbol = "cutTheRope2b", .lastFrame = 26, .resetMs = 500},
        {.symbol = "cutTheRope3b", .lastFrame = 32, .resetMs = 500},
        {.symbol = "cutTheRope4b", .lastFrame = 28, .resetMs = 750},
        {.symbol = "cutTheRope6a", .lastFrame = 34, .resetMs = 500},
        {.symbol = "cuttheRope9a", .lastFrame = 30, .resetMs = 500},
    };
    return defs;
}

WrongAnswerClip::WrongAnswerClip(const WrongAnswerClipDef& def) : Scene(def.symbol) {
    addFrameScript(def.lastFrame, [this, ms = def.resetMs] {
        stop();
        after(ms, [this] { dispatchEvent("reset"); });
    });
}

}  // namespace lurkpaw
