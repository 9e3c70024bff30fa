/*
 * Wires the buttons of the pause card and takes the card away once one is used. Resuming closes
 * the card before the game runs again; the other choices start their change first and close last.
 */
#include "game/screens/GamePause.h"

#include "game/app/GameSingleton.h"
#include "game/core/Listen.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;

// As in GameOver, the handlers are public because this table names them from outside the class.
// Resume has its own table since it listens for a different event.
const ChildHandler<GamePause> pauseButtons[] = {
    {"menuBtn", &GamePause::onMenu}, {"homeBtn", &GamePause::onHome}, {"restartBtn", &GamePause::onRestart}};
const ChildHandler<GamePause> resumeButton[] = {{"playBtn", &GamePause::onPlay}};
}  // namespace

GamePause::GamePause() : Scene("GamePause") {}

void GamePause::init() {
    // The cat on the card bobs up once and settles: the paused screen then holds still.
    playOnceAndRest(child<runtime::MovieClip>("peek"));
    listenChildren(*this, this, MouseEvent::CLICK, pauseButtons, true);
    // Resume acts when the finger comes down, not on a completed tap.
    listenChildren(*this, this, MouseEvent::TOUCH_BEGIN, resumeButton, true);
}

// Taking the card off its parent can release the last pointer to it, so handlers must not touch
// members after this call. The parent is checked because a screen change started earlier may
// already have removed the card.
void GamePause::close() {
    listenChildren(*this, this, MouseEvent::CLICK, pauseButtons, false);
    listenChildren(*this, this, MouseEvent::TOUCH_BEGIN, resumeButton, false);
    if (parent()) parent()->removeChild(this);
}

void GamePause::onPlay(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    // What follows uses only the game reference fetched beforehand, not the card itself.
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

}  // namespace lurkpaw
