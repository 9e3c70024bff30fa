#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/app/AdvertPacing.h"
#include "game/app/FirstRunConfig.h"
#include "game/app/SharingFlow.h"
#include "game/core/Debug.h"
#include "game/core/ScreenKind.h"
#include "game/data/LevelController.h"
#include "game/data/LocallyStoredData.h"
#include "runtime/events/EventDispatcher.h"

namespace pugi {
class xml_document;
}
namespace runtime {
class DisplayObject;
}

namespace lurkpaw {

class AdvertExtension;
class FacebookExtension;

// The one controller: the state of the run, what screen comes next, the store and the episode
// model, and the event source through which the shell and the screens are told what happened.
// The sharing flow, the advert pacing and the first-run configuration are its parts, each in
// its own class; the operations here forward to them.
class GameSingleton : public runtime::EventDispatcher {
    struct GameSingletonError {};

public:
    explicit GameSingleton(GameSingletonError);
    ~GameSingleton() override;
    static GameSingleton& getInstance();
    // Drops the controller (tests, and the end of a run before the runtime goes).
    static void release();
    static bool exists();

    // The state of the run.
    ScreenKind currentScreen;
    double clickCount = 0;
    bool game_on = false;
    std::shared_ptr<runtime::DisplayObject> textField;
    std::string game_market_url;
    std::string game_web_url;
    bool fstTimer = true;
    bool exit = false;

    LocallyStoredData& lsd() { return m_lsd; }
    LevelController* levelController() { return m_levels.get(); }

    void changeScreenTo(const ScreenKind& kind);
    void startFromEpisode(int ep);
    // For scripts and tools: starts the episode that holds level `id` at that level, with `taps`
    // (else the episode's budget, or the first episode's while it is locked); a level that no
    // episode lists, but that has a class, is played in front of the first episode. Stores nothing.
    bool playLevel(const std::string& id, std::optional<double> taps, std::string& error);
    void loadNextLevel();
    void reloadLevel();
    void loadNextEpisode();
    bool isNextEpisodeUnlocked() const;
    void loadMiniGame();
    std::optional<std::map<std::string, std::string>> getMiniGameData() const;
    void allEpisodeComplete(const ScreenKind& kind);
    void noTapsLeft();
    void handleHUD();
    void gameBegin();
    void unlockEpisodes(int ep, double taps);
    void giveFreeTaps(double n);
    void configureEpisodes(const pugi::xml_document& xml);
    // Null when the episode file has not been read (it failed to load).
    const std::vector<EpisodeRecord>* getEpisodeData() const;
    int currentEpisode() const { return m_episode; }
    int currentLevel() const;
    void meow();
    void playMusic();
    void stopMusic();
    void gameConfig(const pugi::xml_document& xml) { m_firstRun.gameConfig(xml); }
    bool storedBudgetsReadable() { return m_firstRun.storedBudgetsReadable(); }
    void restoreFirstRunBudgets(const pugi::xml_document& xml) { m_firstRun.restoreFirstRunBudgets(xml); }
    void trackPage(const std::string& pageName);
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label = std::nullopt, double value = std::nan(""));

    void facebookInit();
    void fbLogin(const std::string& fbFun, const FbObject& fbObj) { m_sharing->fbLogin(fbFun, fbObj); }
    void fbPostFeed(const ShareRecord& r) { m_sharing->fbPostFeed(r); }
    void fbFriendInvite(const InviteRecord& r) { m_sharing->fbFriendInvite(r); }
    void onFacebookEvent(runtime::Event& e) { m_sharing->onFacebookEvent(e); }
    FacebookExtension& facebook() { return *m_fb; }
    SharingFlow& sharing() { return *m_sharing; }
    // False when this device has no Facebook: every share and invite does nothing.
    bool facebookAvailable() const { return m_sharing->available(); }

    void adMobInit();
    void showAdmobAds() { m_pacing->showAdmobAds(exit); }
    int calculateTimeDiff() { return m_pacing->calculateTimeDiff(); }
    void onAdEvent(runtime::Event& e) { m_pacing->onAdEvent(e); }
    AdvertExtension& adverts() { return *m_ads; }
    AdvertPacing& pacing() { return *m_pacing; }

    // After an advert opportunity: wait 2000 ms when an advert has been received, else at once.
    void changeWithAdvertDelay(const ScreenKind& kind);

    static inline const std::string& SHOW_EXIT = AdvertPacing::SHOW_EXIT;
    // The player turned music and meows on or off (a preference of the device, not progress).
    static inline const std::string SOUND_CHANGED = "SOUND_CHANGED";
    bool soundOn();
    void setSoundOn(bool on);
    static inline const std::string& LOGGED_IN = SharingFlow::LOGGED_IN;
    static inline const std::string& DIALOG_SUCCESS = SharingFlow::DIALOG_SUCCESS;
    static inline const std::string& DIALOG_FAIL = SharingFlow::DIALOG_FAIL;

private:
    Debug m_debug{"GameSingleton", true};
    LocallyStoredData m_lsd{"lpw2"};
    FirstRunConfig m_firstRun{m_lsd, m_debug};
    std::unique_ptr<LevelController> m_levels;
    int m_episode = 0;
    int m_screensVisited = 0;  // changes to screens outside the levels
    std::shared_ptr<AdvertExtension> m_ads;
    std::shared_ptr<FacebookExtension> m_fb;
    // Shared: the extensions' handlers and the controller's own hold them.
    std::shared_ptr<SharingFlow> m_sharing;
    std::shared_ptr<AdvertPacing> m_pacing;
};

}  // namespace lurkpaw
