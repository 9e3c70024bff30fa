/*
 * Runs the title screen: it wires the title clip, the share, like and about buttons and the game's
 * dialog events, then decides whether the intro plays. The first visit lets it run and listens for
 * a press or key to skip it; later visits jump straight to the still title. Handlers that leave
 * for another screen call removeListeners first, while sharing and liking keep the screen as it
 * is.
 */
#include "game/screens/HomeScreen.h"

#include "game/app/GameSingleton.h"
#include "game/screens/Intro.h"
#include "game/services/Settings.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

HomeScreen::HomeScreen() : Scene("HomeScreen") {}

void HomeScreen::init() {
    auto& game = GameSingleton::getInstance();
    // The lookups may find nothing, so each pointer is checked before use, here and in
    // removeListeners.
    m_title = child<runtime::MovieClip>("title");
    m_share = child("fb_share");
    m_like = child("fb_like");
    if (m_title) {
        // The title clip owns the play and store buttons and reports their taps as its own events,
        // so these two listeners sit on the clip and not on the buttons.
        m_title->addEventListener(Intro::PLAY_CLICK, this, &HomeScreen::onPlay);
        m_title->addEventListener(Intro::STORE_CLICK, this, &HomeScreen::onStore);
    }
    if (m_share) m_share->addEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onShare);
    if (m_like) m_like->addEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onLike);
    m_about = getChildByName("about_btn");
    if (m_about) m_about->addEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onAbout);
    listenTo(game, GameSingleton::DIALOG_SUCCESS, &HomeScreen::onDialog);
    listenTo(game, GameSingleton::DIALOG_FAIL, &HomeScreen::onDialog);
    // One-shot flag kept on the game singleton, so it outlasts this scene: cleared here, it sends
    // the next HomeScreen down the noAnim branch.
    if (game.fstTimer) {
        game.fstTimer = false;
        // The press hits what was there before the jump: the tap that skips taps nothing new.
        addEventListener(runtime::MouseEvent::MOUSE_DOWN, this, &HomeScreen::onInputDuringIntro);
        // Keys are heard on the stage, not on this scene, so this listener has to be taken off
        // separately.
        listenTo(runtime::Runtime::current().stage(), runtime::KeyboardEvent::ANY_KEY,
                 &HomeScreen::onInputDuringIntro);
    } else if (m_title) {
        m_title->gotoAndPlay("noAnim");
    }
}

// After the jump Play is the thing nearest the middle, so the focus ring that a key shows
// starts on it.
void HomeScreen::onInputDuringIntro(runtime::Event&) {
    // The cast gives null both for a missing title and for a clip that is not an Intro; the
    // listeners are dropped either way.
    if (auto* intro = dynamic_cast<Intro*>(m_title)) intro->skipIntro();
    stopWaitingOnIntro();
}

// Once there is nothing left to skip, a press or a key is only what it is.
void HomeScreen::stopWaitingOnIntro() {
    removeEventListener(runtime::MouseEvent::MOUSE_DOWN, this, &HomeScreen::onInputDuringIntro);
    stopListening(runtime::Runtime::current().stage(), runtime::KeyboardEvent::ANY_KEY,
                  &HomeScreen::onInputDuringIntro);
}

void HomeScreen::removeListeners() {
    auto& game = GameSingleton::getInstance();
    if (m_title) {
        m_title->removeEventListener(Intro::PLAY_CLICK, this, &HomeScreen::onPlay);
        m_title->removeEventListener(Intro::STORE_CLICK, this, &HomeScreen::onStore);
    }
    if (m_share) m_share->removeEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onShare);
    if (m_about) m_about->removeEventListener(runtime::MouseEvent::CLICK, this, &HomeScreen::onAbout);
    stopListening(game, GameSingleton::DIALOG_SUCCESS, &HomeScreen::onDialog);
    stopListening(game, GameSingleton::DIALOG_FAIL, &HomeScreen::onDialog);
    // Covers leaving while the intro is still running, when no press or key has yet detached this
    // pair.
    stopWaitingOnIntro();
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

void HomeScreen::onAbout(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().changeScreenTo(screens::AboutScreen);
}

// A share from the title screen earns nothing.
void HomeScreen::onDialog(runtime::Event&) {}

}  // namespace lurkpaw
