#include "game/app/Main.h"

#include "game/app/ContentLoader.h"
#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "game/app/RandomNumber.h"
#include "game/data/Values.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

Main::Main() : Scene("Main") {}

Main::~Main() = default;

// The start-up order matters: the splash loads its files while the rest is still being built.
void Main::init() {
    auto& rt = runtime::Runtime::current();
    auto& game = GameSingleton::getInstance();  // opens the store "lpw2"
    game.game_web_url = Settings::get().gameWebUrl;
    game.game_market_url = Settings::get().storeAddress();
    game.facebookInit();
    game.adMobInit();
    m_tracker = makeAnalyticsTracker(Settings::get().analyticsAccount, "debug", false);
    for (int i = 1; i <= 6; ++i) m_meowArray.emplace_back("Meow" + std::to_string(i));

    m_rateExit = child<runtime::MovieClip>("rate_exit");
    m_exit = child<runtime::MovieClip>("exit");
    m_clicker = child<runtime::MovieClip>("clicker");
    // The marker is drawn over the tap but never takes one: a quick second tap reaches the spot.
    if (m_clicker) {
        m_clicker->mouseEnabled = false;
        m_clicker->mouseChildren = false;
        // At rest until the first tap, as after every burst.
        m_clicker->gotoAndStop(m_clicker->totalFrames());
    }
    if (m_rateExit) m_rateExit->visible = false;
    if (m_exit) m_exit->visible = false;

    m_contentLoader = runtime::make<ContentLoader>();
    m_contentLoader->name = "contentLoader";
    addChild(m_contentLoader);
    m_contentLoader->loadObject(screens::TARNLoader);

    auto counter = rt.library().create("ClickText");
    m_clicks = std::dynamic_pointer_cast<runtime::MovieClip>(counter);
    if (!m_clicks) m_clicks = runtime::make<runtime::MovieClip>();
    m_clicks->name = "clicks";
    game.textField = m_clicks;
    addChild(m_clicks);
    m_clicks->visible = false;
    m_clicks->addEventListener(runtime::MouseEvent::CLICK, this, &Main::onClicksTap);

    game.addEventListener(ScreenEvent::CHANGE_SCREEN, this, &Main::onChangeScreen);
    game.addEventListener(ScreenEvent::PLAY_MUSIC, this, &Main::onPlayMusic);
    game.addEventListener(ScreenEvent::STOP_MUSIC, this, &Main::onStopMusic);
    game.addEventListener(ScreenEvent::MEOW, this, &Main::onMeow);
    game.addEventListener(GameSingleton::SOUND_CHANGED, this, &Main::onSoundChanged);
    game.addEventListener(GameEvent::GAME_BEGIN, this, &Main::onGameBegin);
    game.addEventListener(GameEvent::GAME_END, this, &Main::onGameEnd);
    game.addEventListener(GameEvent::TRACK_PAGE, this, &Main::onTrackPage);
    game.addEventListener(GameEvent::TRACK_EVENT, this, &Main::onTrackEvent);
    game.addEventListener(GameSingleton::SHOW_EXIT, this, &Main::onShowExit);

    rt.stage().addEventListener(runtime::Event::ACTIVATE, this, &Main::onActivate);
    rt.stage().addEventListener(runtime::Event::DEACTIVATE, this, &Main::onDeactivate);
    rt.stage().addEventListener(runtime::KeyboardEvent::KEY_DOWN, this, &Main::onKey);
    rt.stage().addEventListener(runtime::Event::ORIENTATION_CHANGE, this, &Main::onTurned);

    if (auto* b = child("rate_exit.rate"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Main::onRate);
    if (auto* b = child("rate_exit.exit"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Main::onRateExit);
    if (auto* b = child("exit.exit"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Main::onExitExit);
    if (auto* b = child("exit.cancle"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Main::onExitCancel);

    std::weak_ptr<ContentLoader> host = m_contentLoader;
    rt.setScriptRoot([host]() -> runtime::DisplayObject* {
        auto h = host.lock();
        return h ? h->current() : nullptr;
    });

    runtime::Event start(ScreenEvent::PLAY_MUSIC);
    onPlayMusic(start);
    if (rt.stage().portrait()) {
        runtime::Event turned(runtime::Event::ORIENTATION_CHANGE);
        onTurned(turned);
    }
}

void Main::onChangeScreen(runtime::Event& e) {
    if (auto* se = dynamic_cast<ScreenEvent*>(&e)) m_contentLoader->loadObject(se->jumptToScreen);
}

// Sound off: the music waits (it starts where it would have, once sound is on again) and the
// meows are not played. Muting in the background works on top of this, by the volume.
void Main::onSoundChanged(runtime::Event&) {
    bool wanted = m_musicWanted;
    if (!GameSingleton::getInstance().soundOn()) {
        if (m_soundChannel) m_soundChannel->stop();
        m_musicPlaying = false;
    } else if (wanted && !m_musicPlaying) {
        runtime::Event e(ScreenEvent::PLAY_MUSIC);
        onPlayMusic(e);
    }
    m_musicWanted = wanted;
}

void Main::onPlayMusic(runtime::Event&) {
    m_musicWanted = true;
    if (!GameSingleton::getInstance().soundOn()) return;
    if (!m_homeScreenSound) {
        runtime::SoundMixer::stopAll();
        m_homeScreenSound = std::make_unique<runtime::Sound>("BgSound");
        m_soundChannel = m_homeScreenSound->play(0, 100);
        m_musicPlaying = true;
    } else if (!m_musicPlaying) {
        runtime::SoundMixer::stopAll();
        m_soundChannel = m_homeScreenSound->play(0, 100);
        m_musicPlaying = true;
    }
}

void Main::onStopMusic(runtime::Event&) {
    m_musicWanted = false;
    if (m_soundChannel) m_soundChannel->stop();
    m_musicPlaying = false;
}

void Main::onMeow(runtime::Event&) {
    int i = RandomNumber::randomNumWithin(0, 5);  // drawn either way: a replay stays the same
    if (!GameSingleton::getInstance().soundOn()) return;
    if (i >= 0 && i < static_cast<int>(m_meowArray.size())) m_meowArray[i].play();
}

void Main::writeClicks() {
    if (auto* t = m_clicks->getChild<runtime::TextField>("clicksCount"))
        t->setText(numberText(GameSingleton::getInstance().clickCount));
}

void Main::onGameBegin(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    m_debug.show("game begins");
    writeClicks();
    if (!m_clicks->visible) m_clicks->visible = true;
    // The tap that began the game (Play, Replay, Resume...) is not charged: the episode shows
    // and starts from its whole budget. Charging starts with the next press.
    auto& stage = runtime::Runtime::current().stage();
    m_chargeFromPress = stage.pressSerial() + 1;
    stage.addEventListener(runtime::MouseEvent::CLICK, this, &Main::onStageTap);
    game.game_on = true;
}

void Main::onGameEnd(runtime::Event&) {
    m_debug.show("game ends");
    GameSingleton::getInstance().game_on = false;
    runtime::Runtime::current().stage().removeEventListener(runtime::MouseEvent::CLICK, this,
                                                            &Main::onStageTap);
    m_clicks->visible = false;
}

// Runs after every handler of the tapped object and its containers: the stage is the last stop.
void Main::onStageTap(runtime::MouseEvent& e) {
    auto& game = GameSingleton::getInstance();
    if (m_clicker) {
        setChildIndex(m_clicker, numChildren() - 1);
        runtime::Point at = globalToLocal({e.stageX, e.stageY});
        m_clicker->x = at.x;
        m_clicker->y = at.y;
        m_clicker->play();
    }
    if (!game.game_on || e.pressId < m_chargeFromPress) return;
    game.clickCount -= 1;
    writeClicks();
    if (game.clickCount <= 0) {
        m_debug.show("game over");
        game.noTapsLeft();
    }
}

void Main::onClicksTap(runtime::Event&) {
    auto pause = runtime::Runtime::current().library().create("GamePause");
    m_gamePause = pause;
    addChild(pause);
    // The level under the card holds still while it is up, and goes on where it was after.
    runtime::Runtime::current().holdTime(m_contentLoader, pause);
    GameSingleton::getInstance().handleHUD();
}

void Main::onKey(runtime::KeyboardEvent& e) {
    // A pad's Start: the pause, as a tap on the counter gives it, where a level is shown.
    if (e.keyCode == runtime::KeyboardEvent::PAUSE && m_clicks->visible && m_clicks->stage()) {
        runtime::Event tap(runtime::MouseEvent::CLICK);
        onClicksTap(tap);
    }
    if (e.keyCode == runtime::KeyboardEvent::M) {
        auto& game = GameSingleton::getInstance();
        game.setSoundOn(!game.soundOn());
    }
    if (e.keyCode == runtime::KeyboardEvent::BACK || e.keyCode == runtime::KeyboardEvent::PHONE_BACK) {
        auto& game = GameSingleton::getInstance();
        if (!(game.currentScreen == screens::HomeScreen)) {
            closePause();  // its Resume would begin a game on the home screen
            game.changeScreenTo(screens::HomeScreen);
            game.handleHUD();
        } else {
            exitRequest();
        }
    }
    // Whatever a key opened (the pause, a question) waits under the turn card.
    if (m_turnCard && m_turnCard->parent() == this) setChildIndex(m_turnCard.get(), numChildren() - 1);
    e.preventDefault();
    e.stopImmediatePropagation();
}

void Main::closePause() {
    if (auto pause = m_gamePause.lock())
        if (pause->parent()) pause->parent()->removeChild(pause.get());
}

void Main::exitRequest() {
    auto& game = GameSingleton::getInstance();
    auto rated = game.lsd().read(LocallyStoredData::KEY_VALUE, "user_rated");
    if (rated && rated->is_string() && rated->get<std::string>() == "false") {
        game.exit = true;
        showOverlay(m_rateExit);
    } else {
        showOverlay(m_exit);
    }
}

void Main::onShowExit(runtime::Event&) {
    showOverlay(m_rateExit);
}

void Main::showOverlay(runtime::MovieClip* overlay) {
    if (!overlay) return;
    overlay->visible = true;
    playOnceAndRest(overlay->child<runtime::MovieClip>("peek"));
    m_contentLoader->visible = false;
}

void Main::closeOverlay(runtime::DisplayObject* overlay) {
    if (overlay) overlay->visible = false;
    m_contentLoader->visible = true;
}

void Main::onRate(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    closeOverlay(m_rateExit);
    game.lsd().write("user_rated", "true", LocallyStoredData::KEY_VALUE);
    runtime::Runtime::current().openUrl(game.game_market_url);
}

void Main::onRateExit(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    if (game.exit) {
        runtime::Runtime::current().quit(0);
        return;
    }
    closeOverlay(m_rateExit);
    game.exit = true;
}

void Main::onExitExit(runtime::Event&) {
    runtime::Runtime::current().quit(0);
}

void Main::onExitCancel(runtime::Event&) {
    closeOverlay(m_exit);
}

void Main::onActivate(runtime::Event&) {
    auto& rt = runtime::Runtime::current();
    std::string stamp = rt.formatDateTime(rt.epochNowMs());
    m_tracker->trackPageview("/app-start");
    m_tracker->trackEvent("store", "Amazon", stamp, std::nan(""));
    m_tracker->trackEvent("App", "start", stamp, std::nan(""));
    if (runtime::SoundMixer::volume() == 0) runtime::SoundMixer::setVolume(1);
}

void Main::onDeactivate(runtime::Event&) {
    auto& rt = runtime::Runtime::current();
    m_tracker->trackEvent("App", "exit", std::string("time_played"), rt.now() / 1000.0);
    if (runtime::SoundMixer::volume() == 1) runtime::SoundMixer::setVolume(0);
}

// Held upright, the game is covered by the turn card and stands still beneath it; turned back, it
// goes on where it was.
void Main::onTurned(runtime::Event&) {
    auto& rt = runtime::Runtime::current();
    if (rt.stage().portrait() == (m_turnCard != nullptr)) return;
    if (m_turnCard) {
        removeChild(m_turnCard.get());
        m_turnCard.reset();
        return;
    }
    m_turnCard = rt.library().create("TurnCard");
    m_turnCard->name = "turnCard";
    addChild(m_turnCard);
    rt.holdTime(m_contentLoader, m_turnCard);
}

void Main::onTrackPage(runtime::Event& e) {
    if (auto* g = dynamic_cast<GameEvent*>(&e)) m_tracker->trackPageview("/" + g->trackPage);
}

void Main::onTrackEvent(runtime::Event& e) {
    if (auto* g = dynamic_cast<GameEvent*>(&e))
        m_tracker->trackEvent(g->trackCategory, g->trackAction, g->trackLabel, g->trackValue);
}

}  // namespace lurkpaw
