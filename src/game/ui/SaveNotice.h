#pragma once

#include "game/core/Scene.h"

namespace runtime {
class Runtime;
}

namespace lurkpaw {

// "progress cannot be saved": a small pill at the foot of the stage, over everything, once a run,
// when storage refuses the progress (a read-only or full disk, a folder that is a file), so that
// the player never believes progress is kept when it is not. It takes no taps and goes by itself.
class SaveNotice : public Scene {
public:
    SaveNotice();
    // Shows the notice the first time the runtime says a store write was refused.
    static void watch(runtime::Runtime& rt);

    static constexpr double kShownMs = 8000;
    static constexpr double kFadeMs = 400;

private:
    void init() override;
};

}  // namespace lurkpaw
