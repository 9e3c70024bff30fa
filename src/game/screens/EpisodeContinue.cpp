/*
 * Plays one celebration to frame 75, then shows one of two buttons according to whether the next
 * episode is unlocked.
 */
#include "game/screens/EpisodeContinue.h"

#include "game/app/GameSingleton.h"

namespace lurkpaw {

EpisodeContinue::EpisodeContinue(const runtime::Symbol& symbol) : MovieClip(&symbol) {
    addFrameScript(75, &EpisodeContinue::lastFrame);
}

void EpisodeContinue::lastFrame() {
    stop();
    // The lock is read when the animation ends, not when the clip is made.
    bool open = GameSingleton::getInstance().isNextEpisodeUnlocked();
    auto* btn = getChildByName("btn");
    auto* btn2 = getChildByName("btn2");
    if (btn) btn->visible = !open;
    if (btn2) btn2->visible = open;
    for (auto* b : {btn, btn2})
        if (b) b->addEventListener(runtime::MouseEvent::CLICK, this, &EpisodeContinue::onButton);
}

// Both buttons send the same event; EpisodeComplete asks about the lock again to decide where to
// go.
void EpisodeContinue::onButton(runtime::Event&) {
    dispatchEvent("handleClick");
}

}  // namespace lurkpaw
