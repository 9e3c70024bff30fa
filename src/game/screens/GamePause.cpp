#include "game/screens/GamePause.h"

#include <cmath>

#include "game/app/GameSingleton.h"
#include "game/core/Listen.h"
#include "game/data/Values.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;

const ChildHandler<GamePause> pauseButtons[] = {
    {"menuBtn", &GamePause::onMenu}, {"homeBtn", &GamePause::onHome}, {"restartBtn", &GamePause::onRestart}};
const ChildHandler<GamePause> resumeButton[] = {{"playBtn", &GamePause::onPlay}};

const ChildHandler<GameOver> overButtons[] = {
    {"replay_btn", &GameOver::onReplay}, {"menu_btn", &GameOver::onMenu},
    {"home_btn", &GameOver::onHome},     {"store_btn", &GameOver::onStore},
    {"free_btn", &GameOver::onStore},    {"sharecontinue_btn", &GameOver::onShare}};
}  // namespace

GamePause::GamePause() : MovieClip("GamePause") {
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &GamePause::onAdded);
}

void GamePause::onAdded(runtime::Event&) {
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &GamePause::onAdded);
    listenChildren(*this, this, MouseEvent::CLICK, pauseButtons, true);
    // Resume acts when the finger comes down, not on a completed tap.
    listenChildren(*this, this, MouseEvent::TOUCH_BEGIN, resumeButton, true);
}

void GamePause::close() {
    listenChildren(*this, this, MouseEvent::CLICK, pauseButtons, false);
    listenChildren(*this, this, MouseEvent::TOUCH_BEGIN, resumeButton, false);
    if (parent()) parent()->removeChild(this);
}

void GamePause::onPlay(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    close();
    if (game.textField) game.textField->visible = true;
    game.gameBegin();
}

void GamePause::onRestart(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    game.startFromEpisode(game.currentEpisode());
    close();
}

void GamePause::onMenu(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    game.changeScreenTo(screens::MenuScreen);
    game.showAdmobAds();
    close();
}

void GamePause::onHome(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    game.changeScreenTo(screens::HomeScreen);
    game.showAdmobAds();
    close();
}

GameOver::GameOver() : MovieClip("GameOver") {
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &GameOver::onAdded);
}

void GameOver::onAdded(runtime::Event&) {
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &GameOver::onAdded);
    listenChildren(*this, this, MouseEvent::CLICK, overButtons, true);
    auto& game = GameSingleton::getInstance();
    game.addEventListener(GameSingleton::DIALOG_SUCCESS, this, &GameOver::onDialogSuccess);
    game.addEventListener(GameSingleton::DIALOG_FAIL, this, &GameOver::onDialogFail);
}

void GameOver::removeDialogListeners() {
    auto& game = GameSingleton::getInstance();
    game.removeEventListener(GameSingleton::DIALOG_SUCCESS, this, &GameOver::onDialogSuccess);
    game.removeEventListener(GameSingleton::DIALOG_FAIL, this, &GameOver::onDialogFail);
}

void GameOver::removeListeners() {
    listenChildren(*this, this, MouseEvent::CLICK, overButtons, false);
    removeDialogListeners();
}

void GameOver::onReplay(runtime::Event&) {
    removeListeners();
    auto& game = GameSingleton::getInstance();
    game.startFromEpisode(game.currentEpisode());
}

void GameOver::onMenu(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().changeScreenTo(screens::MenuScreen);
}

void GameOver::onHome(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().changeScreenTo(screens::HomeScreen);
}

void GameOver::onStore(runtime::Event&) {
    removeListeners();
    auto& game = GameSingleton::getInstance();
    game.showAdmobAds();
    game.changeWithAdvertDelay(screens::StoreScreen);
}

void GameOver::onShare(runtime::Event&) {
    GameSingleton::getInstance().fbLogin("fbPostFeed", ShareRecord::standard());
}

void GameOver::onDialogSuccess(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    auto stored = game.lsd().read(LocallyStoredData::KEY_VALUE, "taps_for_share").value_or(Value());
    double reward = std::trunc(asNumber(stored));
    if (std::isnan(reward)) reward = 0;
    game.clickCount = reward;
    game.giveFreeTaps(reward);
    game.reloadLevel();
    if (game.textField) game.textField->visible = true;
    removeDialogListeners();
}

void GameOver::onDialogFail(runtime::Event&) {}

}  // namespace lurkpaw
