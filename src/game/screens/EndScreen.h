#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// The end of the game: share, rate, the menu, or the first episode again.
class EndScreen : public Scene {
public:
    EndScreen();

private:
    void init() override;
    void onShare(runtime::Event&);
    void onRate(runtime::Event&);
    void onMenu(runtime::Event&);
    void onRestart(runtime::Event&);
    void removeListeners();
};

}  // namespace lurkpaw
