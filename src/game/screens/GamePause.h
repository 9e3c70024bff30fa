#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// Laid over the running level by the shell: resume (on touch-down), restart, menu, home.
class GamePause : public runtime::MovieClip {
public:
    GamePause();

    // Button handlers.
    void onPlay(runtime::Event&);
    void onRestart(runtime::Event&);
    void onMenu(runtime::Event&);
    void onHome(runtime::Event&);

private:
    void onAdded(runtime::Event&);
    void close();
};

// Out of taps: replay, menu, home, the store (two ways), or share to continue the lost level.
class GameOver : public runtime::MovieClip {
public:
    GameOver();

    // Button handlers.
    void onReplay(runtime::Event&);
    void onMenu(runtime::Event&);
    void onHome(runtime::Event&);
    void onStore(runtime::Event&);
    void onShare(runtime::Event&);

private:
    void onAdded(runtime::Event&);
    void onDialogSuccess(runtime::Event&);
    void onDialogFail(runtime::Event&);
    void removeListeners();
    void removeDialogListeners();
};

}  // namespace lurkpaw
