#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// Out of taps: replay, menu, home, the store (two ways), or share to continue the lost level.
class GameOver : public Scene {
public:
    GameOver();

    // Button handlers.
    void onReplay(runtime::Event&);
    void onMenu(runtime::Event&);
    void onHome(runtime::Event&);
    void onStore(runtime::Event&);
    void onShare(runtime::Event&);

private:
    void init() override;
    void onDialogSuccess(runtime::Event&);
    void onDialogFail(runtime::Event&);
    void removeListeners();
    void removeDialogListeners();
    static double shareReward();

    bool m_shared = false;  // share-and-continue was tapped on this screen
};

}  // namespace lurkpaw
