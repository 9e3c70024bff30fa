#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// Laid over the running level by the shell: resume (on touch-down), restart, menu, home.
class GamePause : public Scene {
public:
    GamePause();

    // Button handlers.
    void onPlay(runtime::Event&);
    void onRestart(runtime::Event&);
    void onMenu(runtime::Event&);
    void onHome(runtime::Event&);

private:
    void init() override;
    void close();
};

}  // namespace lurkpaw
