#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// Laid over the running level by the shell: resume (on touch-down), restart, menu, home.
class GamePause : public runtime::MovieClip {
public:
    GamePause();

private:
    void onAdded(runtime::Event&);
    void onPlay(runtime::Event&);
    void swallowResumeTap(runtime::Event& e);
    void onRestart(runtime::Event&);
    void onMenu(runtime::Event&);
    void onHome(runtime::Event&);
    void close();
};

// Out of taps: replay, menu, home, the store (two ways), or share to continue the lost level.
class GameOver : public runtime::MovieClip {
public:
    GameOver();

private:
    void onAdded(runtime::Event&);
    void onReplay(runtime::Event&);
    void onMenu(runtime::Event&);
    void onHome(runtime::Event&);
    void onStore(runtime::Event&);
    void onShare(runtime::Event&);
    void onDialogSuccess(runtime::Event&);
    void onDialogFail(runtime::Event&);
    void removeListeners();
    void removeDialogListeners();
};

}  // namespace lurkpaw
