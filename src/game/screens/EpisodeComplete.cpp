/*
 * Shows the frame that belongs to the newly reached episode and waits for the celebration on it to
 * report a tap. The episode number picks both the text and the frame, and the lock state picks
 * where the tap leads.
 */
#include "game/screens/EpisodeComplete.h"

#include <algorithm>

#include "game/app/GameSingleton.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

EpisodeComplete::EpisodeComplete() : Scene("EpisodeComplete") {
    gotoAndStop(1);
    addFrameScript(15, [this] { stop(); });
}

void EpisodeComplete::init() {
    // currentEpisode counts from 0 and the player from 1, so after the first episode (0) the next
    // one is number 2.
    int n = GameSingleton::getInstance().currentEpisode() + 2;
    x = 337;
    y = 176;
    if (auto* t = child<runtime::TextField>("complete_text"))
        t->setText("YOU'VE UNLOCKED EPISODE " + std::to_string(n));
    // The frame must be chosen before mc is looked up, since the celebration differs by frame. The
    // clamp keeps a number past the end on the last frame, while the text still shows the real
    // number.
    gotoAndStop(std::clamp(n, 1, totalFrames()));
    if (auto* mc = child("mc")) mc->addEventListener("handleClick", this, &EpisodeComplete::onHandleClick);
}

void EpisodeComplete::onHandleClick(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    // The mini-game's result is what unlocks the next episode, so a locked one goes that way
    // first.
    if (!game.isNextEpisodeUnlocked())
        game.loadMiniGame();
    else
        game.loadNextEpisode();
}

}  // namespace lurkpaw
