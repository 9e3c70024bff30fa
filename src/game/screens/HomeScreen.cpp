#include "game/screens/HomeScreen.h"

#include "game/app/GameSingleton.h"
#include "game/screens/Intro.h"
#include "game/services/Settings.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

HomeScreen::HomeScreen() : MovieClip("HomeScreen") {
    auto& game = GameSingleton::getInstance();
    m_title = child<runtime::MovieClip>("title");
    m_share = child("fb_share");
    m_like = child("fb_like");
    if (m_title) {
        m_title->addEventListener(Intro::PLAY_CLICK, this, &HomeScreen::onPlay);
        m_title->addEventListener(Intro::STORE_CLICK, this, &HomeScreen::onStore);
    }
    if (m_share) m_share->addEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onShare);
    if (m_like) m_like->addEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onLike);
    game.addEventListener(GameSingleton::DIALOG_SUCCESS, this, &HomeScreen::onDialog);
    game.addEventListener(GameSingleton::DIALOG_FAIL, this, &HomeScreen::onDialog);
    addEventListener(runtime::Event::REMOVED_FROM_STAGE, this, &HomeScreen::onRemoved);
    if (game.fstTimer)
        game.fstTimer = false;
    else if (m_title)
        m_title->gotoAndPlay("noAnim");
}

void HomeScreen::removeListeners() {
    auto& game = GameSingleton::getInstance();
    if (m_title) {
        m_title->removeEventListener(Intro::PLAY_CLICK, this, &HomeScreen::onPlay);
        m_title->removeEventListener(Intro::STORE_CLICK, this, &HomeScreen::onStore);
    }
    if (m_share) m_share->removeEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onShare);
    game.removeEventListener(GameSingleton::DIALOG_SUCCESS, this, &HomeScreen::onDialog);
    game.removeEventListener(GameSingleton::DIALOG_FAIL, this, &HomeScreen::onDialog);
}

void HomeScreen::onPlay(runtime::Event&) {
    removeListeners();
    auto& game = GameSingleton::getInstance();
    game.changeScreenTo(screens::MenuScreen);
    game.meow();
}

void HomeScreen::onStore(runtime::Event&) {
    removeListeners();
    auto& game = GameSingleton::getInstance();
    game.showAdmobAds();
    game.changeScreenTo(screens::StoreScreen);
    game.meow();
}

void HomeScreen::onShare(runtime::Event&) {
    GameSingleton::getInstance().fbLogin("fbPostFeed", ShareRecord::standard());
}

void HomeScreen::onLike(runtime::Event&) {
    runtime::Runtime::current().openUrl(Settings::get().facebookPageAddress());
}

// Dropped without Play or Store (the back key during the splash, a script's `level`): the
// controller's listeners would keep every such screen alive for the rest of the run.
void HomeScreen::onRemoved(runtime::Event& e) {
    if (e.target() == this && GameSingleton::exists()) removeListeners();
}

// A share from the title screen earns nothing.
void HomeScreen::onDialog(runtime::Event&) {}

}  // namespace lurkpaw
