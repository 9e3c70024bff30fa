/*
 * Answers the four choices of the game's last screen. The child endScreen reports each one as a
 * named event, and the handlers here act on it through the game singleton or the runtime. Sharing
 * and rating leave the screen in place with its listeners on, while menu and restart take them off
 * first and then move on.
 */
#include "game/screens/EndScreen.h"

#include "game/app/GameSingleton.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

EndScreen::EndScreen() : Scene("EndScreen") {}

void EndScreen::init() {
    auto& game = GameSingleton::getInstance();
    game.trackPage("GameEnd");
    game.trackEvent("Game", "complete");
    if (auto* end = child("endScreen")) {
        end->addEventListener("share", this, &EndScreen::onShare);
        end->addEventListener("menu", this, &EndScreen::onMenu);
        end->addEventListener("restart", this, &EndScreen::onRestart);
        end->addEventListener("rate", this, &EndScreen::onRate);
    }
}

// Mirrors the four registrations in init; an event added there needs its removal here.
void EndScreen::removeListeners() {
    if (auto* end = getChildByName("endScreen")) {
        end->removeEventListener("share", this, &EndScreen::onShare);
        end->removeEventListener("menu", this, &EndScreen::onMenu);
        end->removeEventListener("restart", this, &EndScreen::onRestart);
        end->removeEventListener("rate", this, &EndScreen::onRate);
    }
}

void EndScreen::onShare(runtime::Event&) {
    GameSingleton::getInstance().fbLogin("fbPostFeed", ShareRecord::standard());
}

// Unlike the rate prompt, this does not record that the player has rated.
void EndScreen::onRate(runtime::Event&) {
    runtime::Runtime::current().openUrl(GameSingleton::getInstance().game_market_url);
}

void EndScreen::onMenu(runtime::Event&) {
    removeListeners();
    auto& game = GameSingleton::getInstance();
    game.changeScreenTo(screens::MenuScreen);
    game.handleHUD();
}

// Episodes are counted from 0, so this is the first one, whichever episode was played last.
void EndScreen::onRestart(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().startFromEpisode(0);
}

}  // namespace lurkpaw
