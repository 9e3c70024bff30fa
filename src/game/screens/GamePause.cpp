#include "game/screens/GamePause.h"

#include <cmath>

#include "game/app/GameSingleton.h"
#include "game/data/Values.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
}

GamePause::GamePause() : MovieClip("GamePause") {
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &GamePause::onAdded);
}

void GamePause::onAdded(runtime::Event&) {
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &GamePause::onAdded);
    if (auto* b = child("menuBtn")) b->addEventListener(MouseEvent::CLICK, this, &GamePause::onMenu);
    if (auto* b = child("homeBtn")) b->addEventListener(MouseEvent::CLICK, this, &GamePause::onHome);
    if (auto* b = child("restartBtn")) b->addEventListener(MouseEvent::CLICK, this, &GamePause::onRestart);
    if (auto* b = child("playBtn")) b->addEventListener(MouseEvent::TOUCH_BEGIN, this, &GamePause::onPlay);
}

void GamePause::close() {
    if (auto* b = getChildByName("menuBtn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GamePause::onMenu);
    if (auto* b = getChildByName("homeBtn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GamePause::onHome);
    if (auto* b = getChildByName("restartBtn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GamePause::onRestart);
    if (auto* b = getChildByName("playBtn"))
        b->removeEventListener(MouseEvent::TOUCH_BEGIN, this, &GamePause::onPlay);
    if (parent()) parent()->removeChild(this);
}

void GamePause::onPlay(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    // The release of this press still travels the path it began on, through this overlay to the
    // stage, where the resumed game would charge it as a tap of the level.
    addEventListener(MouseEvent::CLICK, this, &GamePause::swallowResumeTap);
    close();
    if (game.textField) game.textField->visible = true;
    game.gameBegin();
}

void GamePause::swallowResumeTap(runtime::Event& e) {
    removeEventListener(MouseEvent::CLICK, this, &GamePause::swallowResumeTap);
    e.stopPropagation();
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
    if (auto* b = child("replay_btn")) b->addEventListener(MouseEvent::CLICK, this, &GameOver::onReplay);
    if (auto* b = child("menu_btn")) b->addEventListener(MouseEvent::CLICK, this, &GameOver::onMenu);
    if (auto* b = child("home_btn")) b->addEventListener(MouseEvent::CLICK, this, &GameOver::onHome);
    if (auto* b = child("store_btn")) b->addEventListener(MouseEvent::CLICK, this, &GameOver::onStore);
    if (auto* b = child("free_btn")) b->addEventListener(MouseEvent::CLICK, this, &GameOver::onStore);
    if (auto* b = child("sharecontinue_btn"))
        b->addEventListener(MouseEvent::CLICK, this, &GameOver::onShare);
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
    if (auto* b = getChildByName("replay_btn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GameOver::onReplay);
    if (auto* b = getChildByName("menu_btn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GameOver::onMenu);
    if (auto* b = getChildByName("home_btn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GameOver::onHome);
    if (auto* b = getChildByName("store_btn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GameOver::onStore);
    if (auto* b = getChildByName("free_btn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GameOver::onStore);
    if (auto* b = getChildByName("sharecontinue_btn"))
        b->removeEventListener(MouseEvent::CLICK, this, &GameOver::onShare);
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
