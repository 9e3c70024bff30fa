#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// Announces the next episode; its one live button leads to the mini-game when that episode is
// still locked, or straight into it.
class EpisodeComplete : public runtime::MovieClip {
public:
    EpisodeComplete();

private:
    void onAdded(runtime::Event&);
    void onHandleClick(runtime::Event&);
};

// The celebration for one episode number (frames 2 to 15 of EpisodeComplete): at its last frame
// it shows the mini-game button or the next-episode button.
class EpisodeContinue : public runtime::MovieClip {
public:
    explicit EpisodeContinue(const runtime::Symbol& symbol);

private:
    void lastFrame();
    void onButton(runtime::Event&);
};

// The end of the game: share, rate, the menu, or the first episode again.
class EndScreen : public runtime::MovieClip {
public:
    EndScreen();

private:
    void onAdded(runtime::Event&);
    void onShare(runtime::Event&);
    void onRate(runtime::Event&);
    void onMenu(runtime::Event&);
    void onRestart(runtime::Event&);
    void removeListeners();
};

class EndScreenNew : public runtime::MovieClip {
public:
    EndScreenNew();

private:
    void lastFrame();
    void onButton(runtime::Event& e);
};

}  // namespace lurkpaw
