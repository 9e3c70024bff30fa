/*
 * Steers the flow of play: one shared controller works out which screen or level comes next and
 * announces it as events for the shell to act on. Starting an episode sets the tap budget and the
 * place in the episode model, and loadNextLevel then moves through that model. GAME_BEGIN and
 * GAME_END mark where play starts and stops. The model exists only after configureEpisodes; until
 * then the methods that need it log a line, do nothing or return a default.
 */
#include "game/app/GameSingleton.h"

#include <pugixml.hpp>

#include <algorithm>

#include "game/app/GameEvent.h"
#include "game/data/StoredProgress.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {
// Starts empty and is filled by getInstance, so exists can look at it without creating a
// controller.
std::shared_ptr<GameSingleton>& instance() {
    static std::shared_ptr<GameSingleton> s;
    return s;
}
}  // namespace

ShareRecord ShareRecord::standard() {
    const std::string pitch =
        "Sometimes you have no idea how difficult it is to find a cat. Play this extremely engaging free "
        "Android "
        "game to find out.";
    // The pitch fills two fields of the record. Reading game_web_url goes through getInstance,
    // which creates the controller if there is none yet.
    return {"Lurkpaw", "Do you have what it takes to find all the cats?", pitch,
            pitch,     GameSingleton::getInstance().game_web_url,         Settings::get().shareImageUrl};
}

// The sharing and pacing parts keep working through the extensions dereferenced here, so m_ads and
// m_fb must be declared before them in the class: members are initialised in declaration order,
// whatever the order of this list.
GameSingleton::GameSingleton(GameSingletonError)
    : m_ads(makeAdvertExtension()),
      m_fb(makeFacebookExtension()),
      m_sharing(std::make_shared<SharingFlow>(*m_fb, *this)),
      m_pacing(std::make_shared<AdvertPacing>(*m_ads, m_lsd, *this)) {}

GameSingleton::~GameSingleton() = default;

GameSingleton& GameSingleton::getInstance() {
    if (!instance()) instance() = runtime::make<GameSingleton>(GameSingletonError{});
    return *instance();
}

void GameSingleton::release() {
    if (auto& g = instance()) {
        // Listeners go before the instance is reset, so nothing attached to the controller is
        // called while it is being taken down. A later getInstance builds a new one.
        g->removeAllListeners();
        // The extensions' listeners hold the controller's parts.
        g->m_ads->removeAllListeners();
        g->m_fb->removeAllListeners();
    }
    instance().reset();
}

bool GameSingleton::exists() {
    return instance() != nullptr;
}

void GameSingleton::changeScreenTo(const ScreenKind& kind) {
    // Only fixed screens raise the count, which is how a delayed change tells a visit elsewhere
    // from a level that merely followed. The count goes up before the event, so listeners already
    // see the new state.
    if (screens::isFixed(kind)) ++m_screensVisited;
    currentScreen = kind;
    ScreenEvent e(ScreenEvent::CHANGE_SCREEN, kind);
    dispatchEvent(e);
}

void GameSingleton::changeWithAdvertDelay(const ScreenKind& kind) {
    // Dropped when the player has gone to another screen meantime (back home, say): it would
    // replace where they are now. A level that followed the last one in the meantime keeps it.
    m_pacing->afterAdvertDelay([kind, visited = m_screensVisited] {
        // The timer can fire after release; without this test getInstance would build a fresh
        // controller just to change a screen.
        if (!GameSingleton::exists()) return;
        auto& game = GameSingleton::getInstance();
        if (game.m_screensVisited != visited) {
            runtime::Console::line("the player has moved on: " + kind.name + " is not shown");
            return;
        }
        game.changeScreenTo(kind);
    });
}

// Takes a zero-based episode number. An episode without a budget in the model is locked and
// nothing starts; one with less than a whole tap leads to the store or the menu; otherwise the
// budget becomes clickCount and the first level is loaded.
void GameSingleton::startFromEpisode(int ep) {
    int before = m_episode;
    m_episode = ep;
    if (!m_levels) {
        runtime::Console::line("no episode model (episodes.xml was not loaded): episode " +
                               std::to_string(ep) + " cannot start");
        return;
    }
    auto taps = m_levels->getTapsForEpisode(ep);
    if (!taps) {
        runtime::Console::line("TAP COUNT RETURNED UNDEFINED");
        return;
    }
    // A budget that is spent never starts a game: free taps top it up first.
    if (!(*taps >= 1)) {
        // The store is offered only when the library has a class for it; otherwise the episode
        // menu takes its place.
        bool store = runtime::Runtime::current().library().hasClass(screens::StoreScreen.name);
        runtime::Console::line("episode " + std::to_string(ep + 1) + " has no taps left (" +
                               numberText(*taps) +
                               "): " + (store ? "the free-taps store" : "the episode menu") + " instead");
        m_episode = before;  // the player never entered it
        handleHUD();         // whatever ran before is over; nothing is charged on those screens
        changeScreenTo(store ? screens::StoreScreen : screens::MenuScreen);
        return;
    }
    clickCount = *taps;
    // The episode is selected in the model before loadNextLevel asks it for a level, and
    // GAME_BEGIN follows once the screen has been requested.
    m_levels->setEpisodeNum(ep);
    loadNextLevel();
    GameEvent e(GameEvent::GAME_BEGIN);
    dispatchEvent(e);
}

// Starts play at a named level. On failure it fills error and returns false; the comma in those
// returns assigns the text first and then yields false.
bool GameSingleton::playLevel(const std::string& id, std::optional<double> taps, std::string& error) {
    if (!m_levels) return error = "no episode model (episodes.xml was not loaded)", false;
    const auto& episodes = m_levels->getEpisodeInfo();
    for (int ep = 0; ep < static_cast<int>(episodes.size()); ++ep) {
        const auto& levels = episodes[ep].levels;
        auto at = std::find(levels.begin(), levels.end(), ScreenKind::of(id));
        if (at == levels.end()) continue;
        auto budget = taps ? taps : m_levels->getTapsForEpisode(ep);
        // A locked episode has no budget of its own, so it borrows the one of episode 0, and a
        // single tap if that is missing too. An explicit taps argument overrides both.
        if (!budget) budget = m_levels->getTapsForEpisode(0);
        m_episode = ep;
        clickCount = budget.value_or(1);
        m_levels->setEpisodeNum(ep);
        // The model is placed at the index of the wanted level, so the getNextLevel call inside
        // loadNextLevel returns that level itself.
        m_levels->setLevelPosition(static_cast<int>(at - levels.begin()));
        loadNextLevel();
        GameEvent e(GameEvent::GAME_BEGIN);
        dispatchEvent(e);
        return true;
    }
    // A scene that no episode lists (Level1, Level3, Level26) plays as if it came before the
    // first level of the first episode, which is where it then leads.
    if (!episodes.empty() && runtime::Runtime::current().library().hasClass(id)) {
        m_episode = 0;
        clickCount = taps ? *taps : m_levels->getTapsForEpisode(0).value_or(1);
        m_levels->setEpisodeNum(0);
        m_levels->setLevelPosition(0);
        // The screen is requested directly, because loadNextLevel would give the episode's first
        // level instead of this scene.
        changeScreenTo(ScreenKind::of(id));
        GameEvent e(GameEvent::GAME_BEGIN);
        dispatchEvent(e);
        return true;
    }
    return error = "no episode plays a level \"" + id + "\" (or it has no class yet)", false;
}

// Moves the model on by one and shows what it returns, either a level or the EpisodeComplete
// screen.
void GameSingleton::loadNextLevel() {
    if (!m_levels) {
        runtime::Console::line("no episode model (episodes.xml was not loaded): no next level");
        return;
    }
    ScreenKind next = m_levels->getNextLevel();
    // Read after getNextLevel, which moves the position. With m_episode 0 and position 3 the label
    // reads "1-3" and the tracked page is "ep1_lvl3".
    std::string position = std::to_string(m_levels->levelPosition());
    if (auto* box = dynamic_cast<runtime::DisplayObjectContainer*>(textField.get()))
        if (auto* t = box->getChildByName<runtime::TextField>("episode"))
            t->setText(std::to_string(m_episode + 1) + "-" + position);
    if (next == screens::EpisodeComplete && !m_levels->hasPlayableEpisode(m_episode + 1)) {
        // Nothing to unlock after this episode: it ends as the last one does.
        runtime::Console::line("no playable episode after episode " + std::to_string(m_episode + 1) +
                               ": the end of the game");
        allEpisodeComplete(screens::EndScreen);
        return;
    }
    if (next == screens::EpisodeComplete) {
        // Play ends before the completion screen is requested, so the shell is out of play state
        // when that screen appears.
        GameEvent e(GameEvent::GAME_END);
        dispatchEvent(e);
    }
    changeScreenTo(next);
    trackPage("ep" + std::to_string(m_episode + 1) + "_lvl" + position);
}

// Shows the current level again without moving the model or resetting clickCount, so taps already
// spent stay spent.
void GameSingleton::reloadLevel() {
    if (!m_levels || m_levels->getCurrentLevel().empty()) {
        runtime::Console::line("no level to reload");
        return;
    }
    changeScreenTo(m_levels->getCurrentLevel());
    GameEvent e(GameEvent::GAME_BEGIN);
    dispatchEvent(e);
}

void GameSingleton::loadNextEpisode() {
    if (isNextEpisodeUnlocked())
        startFromEpisode(m_episode + 1);
    else
        runtime::Console::line("ERROR: next level is not unlocked. cannot open next episode");
}

// An episode counts as unlocked when it has a budget at all, even one of zero; startFromEpisode
// deals with a spent one.
bool GameSingleton::isNextEpisodeUnlocked() const {
    return m_levels && m_levels->getTapsForEpisode(m_episode + 1).has_value();
}

// The minigame belongs to the episode about to be unlocked, so the next record is read, not the
// current one. With no next episode or no minigame there, the home screen follows.
void GameSingleton::loadMiniGame() {
    showAdmobAds();
    bool next = m_levels && m_episode + 1 < m_levels->episodeCount();
    if (next && m_levels->getEpisodeInfo()[m_episode + 1].minigame)
        changeWithAdvertDelay(m_levels->getEpisodeInfo()[m_episode + 1].minigame->game);
    else
        changeWithAdvertDelay(screens::HomeScreen);
}

// No value means there is no next episode; an empty map means that episode has no minigame or one
// without variables.
std::optional<std::map<std::string, std::string>> GameSingleton::getMiniGameData() const {
    if (!m_levels || m_episode + 1 >= m_levels->episodeCount()) return std::nullopt;
    auto& mg = m_levels->getEpisodeInfo()[m_episode + 1].minigame;
    return mg ? mg->variables : std::map<std::string, std::string>{};
}

void GameSingleton::allEpisodeComplete(const ScreenKind& kind) {
    GameEvent e(GameEvent::GAME_END);
    dispatchEvent(e);
    changeScreenTo(kind);
}

// GAME_END goes out first, so play has stopped before the advert and during the wait for the
// GameOver screen.
void GameSingleton::noTapsLeft() {
    GameEvent e(GameEvent::GAME_END);
    dispatchEvent(e);
    showAdmobAds();
    changeWithAdvertDelay(screens::GameOver);
}

void GameSingleton::handleHUD() {
    GameEvent e(GameEvent::GAME_END);
    dispatchEvent(e);
}

void GameSingleton::gameBegin() {
    GameEvent e(GameEvent::GAME_BEGIN);
    dispatchEvent(e);
}

void GameSingleton::unlockEpisodes(int ep, double taps) {
    if (m_levels) m_levels->unlockEpisode(ep, taps);
}

void GameSingleton::giveFreeTaps(double n) {
    if (m_levels) m_levels->addNewTapsToLatestEpisode(n);
}

void GameSingleton::configureEpisodes(const pugi::xml_document& xml) {
    // Builds a new model each time, so the episode and position selected in an earlier one are
    // lost. The budgets are then filled in from the store.
    m_levels = std::make_unique<LevelController>(xml, lsd());
    m_levels->setEpTaps(m_firstRun.storedBudgets());
}

const std::vector<EpisodeRecord>* GameSingleton::getEpisodeData() const {
    return m_levels ? &m_levels->getEpisodeInfo() : nullptr;
}

int GameSingleton::currentLevel() const {
    return m_levels ? m_levels->currentLevel() : 1;
}

// The preferences live in a store of their own ("prefs"): the progress store's keys belong to
// the game's rules.
bool GameSingleton::soundOn() {
    auto* prefs = runtime::Runtime::current().store("prefs");
    if (!prefs || !prefs->data().contains("sound")) return true;
    const auto& v = prefs->data()["sound"];
    // Sound is off only when a boolean false is stored; a missing store, a missing entry or a
    // value of another type all mean on.
    return !v.is_boolean() || v.get<bool>();
}

void GameSingleton::setSoundOn(bool on) {
    if (auto* prefs = runtime::Runtime::current().store("prefs")) {
        prefs->data()["sound"] = on;
        prefs->flush();
    }
    runtime::Console::line(std::string("sound ") + (on ? "on" : "off"));
    // Sent after the preference is written, so a listener that calls soundOn reads the new
    // setting.
    runtime::Event e(SOUND_CHANGED);
    dispatchEvent(e);
}

void GameSingleton::meow() {
    ScreenEvent e(ScreenEvent::MEOW);
    dispatchEvent(e);
}

void GameSingleton::playMusic() {
    ScreenEvent e(ScreenEvent::PLAY_MUSIC);
    dispatchEvent(e);
}

void GameSingleton::stopMusic() {
    ScreenEvent e(ScreenEvent::STOP_MUSIC);
    dispatchEvent(e);
}

void GameSingleton::trackPage(const std::string& pageName) {
    if (pageName.empty()) return;
    GameEvent e(GameEvent::TRACK_PAGE);
    e.trackPage = pageName;
    dispatchEvent(e);
}

void GameSingleton::trackEvent(const std::string& category, const std::string& action,
                               const std::optional<std::string>& label, double value) {
    // Category and action are both required; label and value may be left unset, and a NaN value is
    // the event's own default.
    if (category.empty() || action.empty()) return;
    GameEvent e(GameEvent::TRACK_EVENT);
    e.trackCategory = category;
    e.trackAction = action;
    e.trackLabel = label;
    e.trackValue = value;
    dispatchEvent(e);
}

void GameSingleton::facebookInit() {
    // The identifiers come from Settings at the time of the call, so the settings must be ready
    // before either service is initialised.
    m_sharing->facebookInit(Settings::get().facebookAppId);
}

void GameSingleton::adMobInit() {
    m_pacing->adMobInit(Settings::get().advertUnitId);
}

}  // namespace lurkpaw
