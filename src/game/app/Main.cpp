#include "game/app/Main.h"

#include "game/app/ContentLoader.h"
#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "game/core/LevelScene.h"
#include "game/core/RandomNumber.h"
#include "game/data/Values.h"
#include "game/screens/GamePause.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

Main::Main() : Scene("Main") {}

// Defaulted here because the header only declares AnalyticsTracker, and the unique_ptr needs the
// whole type to delete it.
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
    m_tapSound = std::make_unique<runtime::Sound>("TapSound");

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

    listenTo(game, ScreenEvent::CHANGE_SCREEN, &Main::onChangeScreen);
    listenTo(game, ScreenEvent::PLAY_MUSIC, &Main::onPlayMusic);
    listenTo(game, ScreenEvent::STOP_MUSIC, &Main::onStopMusic);
    listenTo(game, ScreenEvent::MEOW, &Main::onMeow);
    listenTo(game, GameSingleton::SOUND_CHANGED, &Main::onSoundChanged);
    listenTo(game, GameEvent::GAME_BEGIN, &Main::onGameBegin);
    listenTo(game, GameEvent::GAME_END, &Main::onGameEnd);
    listenTo(game, GameEvent::TRACK_PAGE, &Main::onTrackPage);
    listenTo(game, GameEvent::TRACK_EVENT, &Main::onTrackEvent);
    listenTo(game, GameSingleton::SHOW_EXIT, &Main::onShowExit);

    listenTo(rt.stage(), runtime::Event::ACTIVATE, &Main::onActivate);
    listenTo(rt.stage(), runtime::Event::DEACTIVATE, &Main::onDeactivate);
    listenTo(rt.stage(), runtime::KeyboardEvent::KEY_DOWN, &Main::onKey);
    listenTo(rt.stage(), runtime::Event::ORIENTATION_CHANGE, &Main::onTurned);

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
    m_screenChangedSinceEnd = true;
    auto* se = dynamic_cast<ScreenEvent*>(&e);
    if (!se) return;
    m_contentLoader->loadObject(se->jumptToScreen);
    if (auto* shown = m_contentLoader->current())
        shown->addEventListener(LevelEvent::LEVEL_FOUND, this, &Main::onLevelFound);
}

// A level's cat is found: a meow, then the next level (or, after the last one, the end).
void Main::onLevelFound(LevelEvent& e) {
    auto& game = GameSingleton::getInstance();
    game.meow();
    if (e.after == AfterCat::EndOfGame)
        game.allEpisodeComplete(screens::EndScreen);
    else
        game.loadNextLevel();
}

// Sound off: the music waits (it starts where it would have, once sound is on again) and the
// meows are not played. Muting in the background works on top of this, by the volume.
void Main::onSoundChanged(runtime::Event&) {
    bool wanted = m_musicWanted;
    // Only the playing flag falls when the sound goes off. With music running, that leaves wanted
    // true and playing false, which is the state the second branch looks for when the sound
    // returns.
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
    // Set before the sound check, so that a request made in silence is remembered.
    m_musicWanted = true;
    if (!GameSingleton::getInstance().soundOn()) return;
    // The Sound is built at the first request that may be heard and reused afterwards. A request
    // while the music is already playing falls through both branches, so the music does not
    // restart.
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

// Clears the wish as well as the playing flag; otherwise switching the sound off and on would
// bring back music that was stopped on purpose.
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
    if (auto* t = m_clicks->getChildByName<runtime::TextField>("clicksCount"))
        t->setText(numberText(GameSingleton::getInstance().clickCount));
}

void Main::onGameBegin(runtime::Event&) {
    auto& game = GameSingleton::getInstance();
    m_debug.show("game begins");
    if (m_screenChangedSinceEnd) m_runTaps = 0;
    writeClicks();
    if (!m_clicks->visible) m_clicks->visible = true;
    // The tap that began the game (Play, Replay, Resume...) is not charged: the episode shows
    // and starts from its whole budget. Charging starts with the next press.
    auto& stage = runtime::Runtime::current().stage();
    m_chargeFromPress = stage.pressSerial() + 1;
    listenTo(stage, runtime::MouseEvent::CLICK, &Main::onStageTap);
    game.game_on = true;
}

void Main::onGameEnd(runtime::Event&) {
    m_debug.show("game ends");
    m_screenChangedSinceEnd = false;
    GameSingleton::getInstance().game_on = false;
    stopListening(runtime::Runtime::current().stage(), runtime::MouseEvent::CLICK, &Main::onStageTap);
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
        // From its start at every tap: a quick second tap shows its own burst, not the tail of
        // the one before.
        m_clicker->gotoAndPlay(1);
    }
    if (!game.game_on || e.pressId < m_chargeFromPress) return;
    game.clickCount -= 1;
    ++m_runTaps;
    // A tap on nothing answers with nothing of its own: the knock says it was counted.
    if (!runtime::Runtime::current().stage().pressAnswered() && game.soundOn() && m_tapSound)
        m_tapSound->play();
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
    using K = runtime::KeyboardEvent;
    // A pad's Start: the pause, as a tap on the counter gives it, where a level is shown.
    if (e.keyCode == K::PAUSE && inLevel()) {
        runtime::Event tap(runtime::MouseEvent::CLICK);
        onClicksTap(tap);
    }
    if (e.keyCode == K::M) {
        auto& game = GameSingleton::getInstance();
        game.setSoundOn(!game.soundOn());
    }
    if (e.keyCode == K::BACK || e.keyCode == K::ESCAPE || e.keyCode == K::PHONE_BACK) backKey(e.keyCode);
    // Whatever a key opened (the pause, a question) waits under the turn card.
    if (m_turnCard && m_turnCard->parent() == this) setChildIndex(m_turnCard.get(), numChildren() - 1);
    e.preventDefault();
    e.stopImmediatePropagation();
}

// No single key throws a run away: in a level Escape and the back key pause first (Escape then
// resumes, the back key then leaves), and a phone's back asks when taps have been spent. On a
// prompt every back key closes it, and the player stays where they were.
void Main::backKey(int keyCode) {
    using K = runtime::KeyboardEvent;
    auto& game = GameSingleton::getInstance();
    if (m_rateExit && m_rateExit->visible) {
        closeOverlay(m_rateExit);
        game.exit = true;  // declined, as "No thanks" on the paced prompt: no second one this run
        return;
    }
    if (m_exit && m_exit->visible) {
        closeOverlay(m_exit);
        return;
    }
    if (auto prompt = m_leavePrompt.lock(); prompt && prompt->stage()) {
        runtime::Event stay(runtime::MouseEvent::CLICK);
        onStayInEpisode(stay);
        return;
    }
    if (paused()) {
        if (keyCode == K::ESCAPE) {
            if (auto* pause = dynamic_cast<GamePause*>(m_gamePause.lock().get())) {
                runtime::Event resume(runtime::MouseEvent::TOUCH_BEGIN);
                pause->onPlay(resume);
            }
        } else if (keyCode == K::PHONE_BACK && m_runTaps > 0) {
            askToLeaveEpisode();
        } else {
            goHome();
        }
        return;
    }
    if (inLevel()) {
        if (keyCode == K::PHONE_BACK) {
            m_runTaps > 0 ? askToLeaveEpisode() : goHome();
        } else {
            runtime::Event tap(runtime::MouseEvent::CLICK);
            onClicksTap(tap);
        }
        return;
    }
    if (!(game.currentScreen == screens::HomeScreen))
        goHome();
    else
        exitRequest();
}

bool Main::paused() const {
    auto pause = m_gamePause.lock();
    return pause && pause->stage();
}

bool Main::inLevel() const {
    return m_clicks->visible && m_clicks->stage();
}

void Main::goHome() {
    auto& game = GameSingleton::getInstance();
    closeLeavePrompt();
    closePause();  // its Resume would begin a game on the home screen
    game.changeScreenTo(screens::HomeScreen);
    game.handleHUD();
}

// Does nothing when no pause was opened, or when it is already gone or off the display. The locked
// pointer keeps the pause alive until its removal has finished.
void Main::closePause() {
    if (auto pause = m_gamePause.lock())
        if (pause->parent()) pause->parent()->removeChild(pause.get());
}

// Laid over the level (or its pause) and holding it still, as the pause does; the game is
// ended meanwhile, so no tap on the prompt is charged.
void Main::askToLeaveEpisode() {
    auto prompt = std::dynamic_pointer_cast<runtime::MovieClip>(
        runtime::Runtime::current().library().create("LeaveEpisodePrompt"));
    if (!prompt) {
        goHome();  // no drawing to ask with: the back key's old way
        return;
    }
    prompt->name = "leave_episode";
    m_leaveResumes = !paused();
    m_leavePrompt = prompt;
    addChild(prompt);
    playOnceAndRest(prompt->child<runtime::MovieClip>("peek"));
    if (auto* b = prompt->getChildByName("leave"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Main::onLeaveEpisode);
    if (auto* b = prompt->getChildByName("stay"))
        b->addEventListener(runtime::MouseEvent::CLICK, this, &Main::onStayInEpisode);
    runtime::Runtime::current().holdTime(m_contentLoader, prompt);
    if (m_leaveResumes) GameSingleton::getInstance().handleHUD();
}

void Main::closeLeavePrompt() {
    auto prompt = m_leavePrompt.lock();
    m_leavePrompt.reset();
    if (!prompt) return;
    if (auto* b = prompt->getChildByName("leave"))
        b->removeEventListener(runtime::MouseEvent::CLICK, this, &Main::onLeaveEpisode);
    if (auto* b = prompt->getChildByName("stay"))
        b->removeEventListener(runtime::MouseEvent::CLICK, this, &Main::onStayInEpisode);
    if (prompt->parent()) prompt->parent()->removeChild(prompt.get());
}

void Main::onLeaveEpisode(runtime::Event&) {
    goHome();
}

// Back where the player was: in the level, playing, or on its pause.
void Main::onStayInEpisode(runtime::Event&) {
    closeLeavePrompt();
    if (m_leaveResumes) {
        m_clicks->visible = true;
        GameSingleton::getInstance().gameBegin();
    }
}

void Main::exitRequest() {
    auto& game = GameSingleton::getInstance();
    auto rated = game.lsd().read(LocallyStoredData::KEY_VALUE, "user_rated");
    // Only the stored text "false" leads to the rating prompt. A missing key, another type or any
    // other text gives the plain exit prompt, as does the "true" that onRate writes.
    if (rated && rated->is_string() && rated->get<std::string>() == "false") {
        // Set before the prompt shows, so that its exit button quits at the first press.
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

// Unlike showOverlay, this restores the host even when the overlay is null.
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
    // The flag decides what the button does. After the back key it is set, and the game quits. If
    // the prompt came through onShowExit with the flag still false, the first press only closes it
    // and sets the flag, so the next press quits.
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
    // Only a volume of exactly 0 is raised, and onDeactivate mutes only a volume of exactly 1, so
    // 0.5 survives a trip to the background unchanged.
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
    // The slash is added here, so the event carries a bare name: "menu" is reported as "/menu".
    if (auto* g = dynamic_cast<GameEvent*>(&e)) m_tracker->trackPageview("/" + g->trackPage);
}

void Main::onTrackEvent(runtime::Event& e) {
    if (auto* g = dynamic_cast<GameEvent*>(&e))
        m_tracker->trackEvent(g->trackCategory, g->trackAction, g->trackLabel, g->trackValue);
}

}  // namespace lurkpaw
