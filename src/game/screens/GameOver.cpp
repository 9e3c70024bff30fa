/*
 * Offers the ways on from a lost level: each navigation button detaches the listeners and then
 * changes screen or restarts the episode. Sharing is the exception, because it stays here and
 * waits for the game singleton to report how the dialog ended. On success the stored reward
 * becomes the new tap count and the level is reloaded.
 */
#include "game/screens/GameOver.h"

#include <cmath>

#include "game/app/GameSingleton.h"
#include "game/core/Listen.h"
#include "game/data/Values.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;

// Two names, store_btn and free_btn, lead to the same handler. init and removeListeners both walk
// this table, so a button added here is attached and detached alike.
const ChildHandler<GameOver> overButtons[] = {
    {"replay_btn", &GameOver::onReplay}, {"menu_btn", &GameOver::onMenu},
    {"home_btn", &GameOver::onHome},     {"store_btn", &GameOver::onStore},
    {"free_btn", &GameOver::onStore},    {"sharecontinue_btn", &GameOver::onShare}};
}  // namespace

GameOver::GameOver() : Scene("GameOver") {}

void GameOver::init() {
    listenChildren(*this, this, MouseEvent::CLICK, overButtons, true);
    auto& game = GameSingleton::getInstance();
    // The share's sticker says what it gives: the stored reward, as the store's cards do.
    if (auto* t = child<runtime::TextField>("sharecontinue_btn.taps"))
        t->setText(std::string("+").append(numberText(shareReward())));
    listenTo(game, GameSingleton::DIALOG_SUCCESS, &GameOver::onDialogSuccess);
    listenTo(game, GameSingleton::DIALOG_FAIL, &GameOver::onDialogFail);
}

// What a share gives: the stored "taps_for_share", cut to a whole number.
double GameOver::shareReward() {
    auto stored = GameSingleton::getInstance()
                      .lsd()
                      .read(LocallyStoredData::KEY_VALUE, "taps_for_share")
                      .value_or(Value());
    // Cuts toward zero, so a stored 7.9 pays 7. NaN passes through trunc unchanged, which is why
    // it is tested afterwards and turned into 0.
    double reward = std::trunc(asNumber(stored));
    return std::isnan(reward) ? 0 : reward;
}

void GameOver::removeDialogListeners() {
    auto& game = GameSingleton::getInstance();
    stopListening(game, GameSingleton::DIALOG_SUCCESS, &GameOver::onDialogSuccess);
    stopListening(game, GameSingleton::DIALOG_FAIL, &GameOver::onDialogFail);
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
    // Set before the call, so a result arriving at any point after it is recognised as this
    // screen's own.
    m_shared = true;
    GameSingleton::getInstance().fbLogin("fbPostFeed", ShareRecord::standard());
}

void GameOver::onDialogSuccess(runtime::Event&) {
    if (!m_shared) return;  // a dialog asked for on another screen
    auto& game = GameSingleton::getInstance();
    double reward = shareReward();
    // Assigned, not added: with a reward of 5 the count becomes 5, whatever it was before.
    game.clickCount = reward;
    game.giveFreeTaps(reward);
    game.reloadLevel();
    if (game.textField) game.textField->visible = true;
    // Stops a second success event from paying again on this screen.
    removeDialogListeners();
}

void GameOver::onDialogFail(runtime::Event&) {}

}  // namespace lurkpaw
