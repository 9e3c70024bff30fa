#include "game/screens/EpisodeComplete.h"

#include <algorithm>

#include "game/app/GameSingleton.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

EpisodeComplete::EpisodeComplete() : MovieClip("EpisodeComplete") {
    gotoAndStop(1);
    addFrameScript(15, [this] { stop(); });
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &EpisodeComplete::onAdded);
}

void EpisodeComplete::onAdded(runtime::Event&) {
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &EpisodeComplete::onAdded);
    int n = GameSingleton::getInstance().currentEpisode() + 2;
    x = 337;
    y = 176;
    if (auto* t = child<runtime::TextField>("complete_text"))
        t->setText("YOU'VE UNLOCKED EPISODE " + std::to_string(n));
    gotoAndStop(std::clamp(n, 1, totalFrames()));
    if (auto* mc = child("mc")) mc->addEventListener("handleClick", this, &EpisodeComplete::onHandleClick);
}

void EpisodeComplete::onHandleClick(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    if (!game.isNextEpisodeUnlocked())
        game.loadMiniGame();
    else
        game.loadNextEpisode();
}

EpisodeContinue::EpisodeContinue(const runtime::Symbol& symbol) : MovieClip(&symbol) {
    addFrameScript(75, &EpisodeContinue::lastFrame);
}

void EpisodeContinue::lastFrame() {
    stop();
    bool open = GameSingleton::getInstance().isNextEpisodeUnlocked();
    auto* btn = getChildByName("btn");
    auto* btn2 = getChildByName("btn2");
    if (btn) btn->visible = !open;
    if (btn2) btn2->visible = open;
    for (auto* b : {btn, btn2})
        if (b) b->addEventListener(runtime::MouseEvent::CLICK, this, &EpisodeContinue::onButton);
}

void EpisodeContinue::onButton(runtime::Event&) {
    dispatchEvent("handleClick");
}

EndScreen::EndScreen() : MovieClip("EndScreen") {
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &EndScreen::onAdded);
}

void EndScreen::onAdded(runtime::Event&) {
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &EndScreen::onAdded);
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

void EndScreen::onRestart(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().startFromEpisode(0);
}

EndScreenNew::EndScreenNew() : MovieClip("EndScreenNew") {
    addFrameScript(89, &EndScreenNew::lastFrame);
}

void EndScreenNew::lastFrame() {
    stop();
    for (const char* n : {"share_btn", "menu_btn", "restart_btn", "rate_btn"})
        if (auto* b = getChildByName(n))
            b->addEventListener(runtime::MouseEvent::CLICK, this, &EndScreenNew::onButton);
}

void EndScreenNew::onButton(runtime::Event& e) {
    auto* b = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
    if (!b) return;
    const std::string& n = b->name;
    dispatchEvent(n == "share_btn"     ? "share"
                  : n == "menu_btn"    ? "menu"
                  : n == "restart_btn" ? "restart"
                                       : "rate");
}

}  // namespace lurkpaw
