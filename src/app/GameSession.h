#pragma once

#include <memory>

#include "runtime/Runtime.h"

namespace app {

// The game from boot to end on a runtime of its own, as every back end runs it (desktop window,
// headless, browser page; a phone next). The one place that knows both the runtime and the game.
class GameSession {
public:
    // Builds the runtime and boots the game: the library (`library` when it was read already,
    // else from the assets now), the game's classes bound, its root clip on the stage, and the
    // first coming to the foreground, as on a device. The back end then draws the first frame.
    GameSession(runtime::Platform& platform, runtime::RuntimeOptions options,
                runtime::Library* library = nullptr);
    // Ends the game while its runtime is still there: the stores saved, unless quitting saved
    // them already, and the game's controller let go; then the runtime goes.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    runtime::Runtime& runtime() { return *m_rt; }

private:
    std::unique_ptr<runtime::Runtime> m_rt;
};

}  // namespace app
