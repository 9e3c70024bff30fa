#pragma once

#include <vector>

#include "game/core/Scene.h"

namespace lurkpaw {

struct WrongAnswerClipDef {
    const char* symbol;
    int lastFrame;
    double resetMs;  // how long the wrong answer stays on show at its last frame
};

// A puzzle's wrong answer: plays once, rests on its last frame for a moment, then says "reset".
// A Scene for its timer, which dies with the clip.
class WrongAnswerClip : public Scene {
public:
    explicit WrongAnswerClip(const WrongAnswerClipDef& def);
    static const std::vector<WrongAnswerClipDef>& table();
};

}  // namespace lurkpaw
