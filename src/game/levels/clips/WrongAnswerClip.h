#pragma once

#include <vector>

#include "game/core/Scene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

struct WrongAnswerClipDef {
    const char* id;  // the library symbol it plays: a clip's id names no level
    int lastFrame;
    double resetMs = 500;  // how long the wrong answer stays on show at its last frame

    std::vector<Bind> binds() const { return {}; }
};

// A puzzle's wrong answer: plays once, rests on its last frame for a moment, then says "reset".
// A Scene for its timer, which dies with the clip.
class WrongAnswerClip : public Scene {
public:
    explicit WrongAnswerClip(const WrongAnswerClipDef& def);
    static const std::vector<WrongAnswerClipDef>& table();
};

}  // namespace lurkpaw
