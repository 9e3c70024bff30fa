/*
 * Runs the game's controller through whole play sequences on a booted game: starting episodes,
 * tapping through levels, running out of taps, unlocking and topping up, mini-games, tracking and
 * advert pacing. Calls and taps go in through the fixture, and the results are read from the
 * controller's events, the screen on show, the tap counter, the stored data and the analytics log.
 * Episode numbers count from 0 in calls but from 1 in texts and page names, so episode 2 appears
 * as "3-1" and ep3_lvl1. Service options must be chosen before the boot, and the pacing tests
 * depend on exact steps of game time.
 */
#include "game/app/GameSingleton.h"

#include <algorithm>

#include "game/app/GameEvent.h"
#include "game/app/Main.h"
#include "game/services/Services.h"
#include "runtime/display/TextField.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::GameEvent;
using lurkpaw::GameSingleton;
using lurkpaw::ScreenEvent;
using testsupport::FixtureScene;
namespace screens = lurkpaw::screens;

class GameSingletonTest : public testsupport::GameFixture {
protected:
    void bootToHome() {
        boot(FixtureScene::bindToShippedLevels);
        advance(5100);
    }
    // Records the controller's events in order (screen changes with their target).
    void recordEvents() {
        // Listening starts when this is called, so tests call it after their set-up to leave the
        // earlier events out.
        for (const std::string* t :
             {&ScreenEvent::CHANGE_SCREEN, &GameEvent::GAME_BEGIN, &GameEvent::GAME_END,
              &GameEvent::TRACK_PAGE, &GameSingleton::SHOW_EXIT}) {
            game().addListener(*t, [this](runtime::Event& e) {
                std::string s = e.type();
                // Listeners receive the base Event, so the casts find out which kind it is. A
                // screen change is logged as "CHANGE_SCREEN FishMarketLevel4"; an event with
                // neither a screen nor a page is logged as its bare type.
                if (auto* se = dynamic_cast<ScreenEvent*>(&e)) s += " " + se->jumptToScreen.name;
                if (auto* ge = dynamic_cast<GameEvent*>(&e); ge && !ge->trackPage.empty())
                    s += " " + ge->trackPage;
                events.push_back(s);
            });
        }
    }
    std::string episodeText() {
        return main().clicks()->getChildByName<runtime::TextField>("episode")->text();
    }
    std::vector<std::string> events;
};

TEST_F(GameSingletonTest, StartingAnEpisodeShowsItsFirstLevelBeforeTheGameBegins) {
    bootToHome();
    game().unlockEpisodes(1, 40);
    game().unlockEpisodes(2, 51);
    recordEvents();
    game().startFromEpisode(2);
    // GAME_BEGIN has to come last: whoever hears it may rely on the first level being on show and
    // its page tracked.
    EXPECT_EQ(events, (std::vector<std::string>{"CHANGE_SCREEN FishMarketLevel4", "TRACK_PAGE ep3_lvl1",
                                                "GAME_BEGIN"}));
    EXPECT_EQ(episodeText(), "3-1");
    EXPECT_EQ(game().clickCount, 51);
    EXPECT_EQ(game().currentEpisode(), 2);
    EXPECT_EQ(screenClass(), "FishMarketLevel4");
    EXPECT_EQ(analytics().back()["page"], "/ep3_lvl1");
}

TEST_F(GameSingletonTest, TheLastLevelEndsTheGameBeforeTheEpisodeCompleteScreenAndIsNotCharged) {
    bootToHome();
    game().unlockEpisodes(1, 40);
    game().unlockEpisodes(2, 51);
    game().startFromEpisode(2);  // nine levels
    // Eight taps go from the first of nine levels to the last and cost one each: 51 - 8 = 43.
    for (int i = 0; i < 8; ++i) tap(400, 240);
    ASSERT_EQ(screenClass(), "Canteen4");
    EXPECT_EQ(game().clickCount, 43);
    recordEvents();
    tap(400, 240);
    EXPECT_EQ(events,
              (std::vector<std::string>{"GAME_END", "CHANGE_SCREEN EpisodeComplete", "TRACK_PAGE ep3_lvl9"}));
    EXPECT_EQ(game().clickCount, 43) << "the finishing tap is not charged";
    EXPECT_EQ(episodeText(), "3-9");
    EXPECT_FALSE(main().clicks()->visible);
    auto a = analytics();
    ASSERT_GE(a.size(), 2u);
    // One entry comes from reaching the ninth level and the other from finishing it.
    EXPECT_EQ(a[a.size() - 2]["page"], "/ep3_lvl9");
    EXPECT_EQ(a.back()["page"], "/ep3_lvl9") << "the last level's page again";

    // Every later request gives the episode-complete screen too.
    game().loadNextLevel();
    EXPECT_EQ(game().currentScreen.name, screens::EpisodeComplete.name);
    EXPECT_EQ(episodeText(), "3-9");
}

TEST_F(GameSingletonTest, ALockedEpisodeChangesOnlyTheEpisodeNumber) {
    bootToHome();
    game().startFromEpisode(0);
    tap(400, 240);
    recordEvents();
    game().startFromEpisode(5);
    // The refused start leaves the running game as it was: still the second level, and 50 of 51
    // taps after the one spent above.
    EXPECT_EQ(countLines("TAP COUNT RETURNED UNDEFINED"), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(game().currentEpisode(), 5);
    EXPECT_EQ(game().clickCount, 50);
    EXPECT_EQ(screenClass(), "Tutorial_02");
    EXPECT_TRUE(game().game_on);
    EXPECT_EQ(episodeText(), "1-2");
}

// Unlocked with no taps, an episode is recorded but never starts: it would never end.
TEST_F(GameSingletonTest, NextEpisodeUnlockedCountsAnyBudgetEvenZeroButASpentBudgetNeverStarts) {
    bootToHome();
    game().startFromEpisode(0);
    EXPECT_FALSE(game().isNextEpisodeUnlocked());
    game().unlockEpisodes(1, 0);
    EXPECT_TRUE(game().isNextEpisodeUnlocked());
    // Episode 1 was unlocked with 0 taps, and half a tap is still too little to start on. Going
    // back to episode 0 in each round restores a running game, which the store screen had ended.
    for (double topUp : {0.0, 0.5}) {
        SCOPED_TRACE(topUp);
        game().giveFreeTaps(topUp);
        game().startFromEpisode(0);
        game().loadNextEpisode();
        EXPECT_EQ(screenClass(), "StoreScreen") << "free taps first";
        EXPECT_EQ(game().currentEpisode(), 0);
        EXPECT_FALSE(game().game_on);
        EXPECT_FALSE(main().clicks()->visible);
    }
    // The top-ups add up to 0 + 0 + 0.5 + 4.5 = 5, the count checked below.
    game().giveFreeTaps(4.5);
    game().startFromEpisode(0);
    game().loadNextEpisode();
    EXPECT_EQ(game().currentEpisode(), 1);
    EXPECT_EQ(game().clickCount, 5);
    EXPECT_EQ(screenClass(), "Bedroom1");

    game().loadNextEpisode();
    EXPECT_EQ(countLines("ERROR: next level is not unlocked. cannot open next episode"), 1);
    EXPECT_EQ(game().currentEpisode(), 1);

    // Past the last episode there is nothing to unlock.
    game().startFromEpisode(13);
    EXPECT_FALSE(game().isNextEpisodeUnlocked());
    EXPECT_FALSE(game().getMiniGameData().has_value());
}

TEST_F(GameSingletonTest, FreeTapsTopUpTheLatestEpisodeAndLeaveTheRunningCount) {
    bootToHome();
    game().unlockEpisodes(1, 40);
    game().startFromEpisode(0);
    tap(400, 240);
    game().giveFreeTaps(10);
    // Episode 1 goes from 40 to 50. Episode 0 keeps its full 51, since playing does not lower the
    // stored budget; the running count is 50 only because one tap was spent.
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51, 50]"));
    EXPECT_EQ(game().levelController()->getTapsForEpisode(1), 50);
    EXPECT_EQ(game().levelController()->getTapsForEpisode(0), 51);
    EXPECT_EQ(game().clickCount, 50);
    EXPECT_EQ(main().clicks()->getChildByName<runtime::TextField>("clicksCount")->text(), "50");
}

TEST_F(GameSingletonTest, MiniGameDataComesFromTheEpisodeItUnlocks) {
    bootToHome();
    game().startFromEpisode(0);
    auto data = game().getMiniGameData();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, (std::map<std::string, std::string>{
                         {"cat", "15"}, {"dog", "20"}, {"interval", "1"}, {"duration", "4"}}));
    game().loadMiniGame();
    EXPECT_EQ(game().currentScreen.name, "CatNDogRain");
}

TEST_F(GameSingletonTest, TrackingIgnoresEmptyNames) {
    bootToHome();
    size_t before = analytics().size();
    game().trackPage("");
    game().trackEvent("Game", "");
    // A missing category or a missing action drops the event, whereas a missing label or value is
    // recorded as null.
    game().trackEvent("", "complete");
    EXPECT_EQ(analytics().size(), before);
    game().trackEvent("Game", "complete");
    auto last = analytics().back();
    EXPECT_EQ(last["category"], "Game");
    EXPECT_TRUE(last["label"].is_null());
    EXPECT_TRUE(last["value"].is_null());
}

// Operations that need the episode model when episodes.xml failed to load.
TEST_F(GameSingletonTest, WithoutAnEpisodeModelTheOperationsDoNothing) {
    makeOwnAssets();
    // Removed before the boot, so the game starts up without the file; the ASSERT below confirms
    // that there really is no model before the calls are tried.
    std::remove(ownData("episodes.xml").c_str());
    boot();
    advance(5100);
    ASSERT_EQ(game().getEpisodeData(), nullptr);
    game().startFromEpisode(0);
    game().loadNextLevel();
    game().reloadLevel();
    game().loadNextEpisode();
    game().unlockEpisodes(1, 5);
    game().giveFreeTaps(5);
    game().loadMiniGame();
    EXPECT_FALSE(game().isNextEpisodeUnlocked());
    EXPECT_FALSE(game().game_on);
    EXPECT_EQ(game().currentScreen.name, screens::HomeScreen.name);
}

// Advert pacing: the minutes since the previous opportunity decide.
struct PacingCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* name;
    // From the first opportunity to the second; it must exceed the 2100 ms the test spends in
    // between.
    double gapMs;
    const char* userRated;
    // True stands for a player who has already declined the rate prompt in this run.
    bool exit;
    bool advert;
    bool prompt;
};

// The game helpers come from a plain fixture, so the parameter support is mixed in through
// WithParamInterface.
class AdvertPacingTest : public GameSingletonTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(AdvertPacingTest, SecondOpportunity) {
    const PacingCase& c = GetParam();
    lurkpaw::setServiceOptions({true});
    boot();
    int presented = 0;
    advance(600);
    ASSERT_TRUE(game().pacing().adLoaded);
    game().adverts().addListener(lurkpaw::AdvertExtension::PRESENTED, [&](runtime::Event&) { ++presented; });
    recordEvents();
    game().showAdmobAds();
    EXPECT_EQ(presented, 1) << "the first opportunity of a run shows an advert";
    advance(2100);  // dismissed, and the next one received
    game().lsd().write("user_rated", c.userRated, lurkpaw::LocallyStoredData::KEY_VALUE);
    game().exit = c.exit;
    // The 2100 ms already spent are taken off, so the second opportunity falls exactly gapMs after
    // the first: 87900 + 2100 = 90000.
    advance(c.gapMs - 2100);
    game().showAdmobAds();
    EXPECT_EQ(presented, c.advert ? 2 : 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "showExit"), c.prompt ? 1 : 0);
    EXPECT_TRUE(game().pacing().adLoaded) << "showing and closing an advert leaves adLoaded";
}

// Below two minutes nothing is shown, with 119 s and 120 s on either side of the limit. At twelve
// minutes the prompt takes the advert's place, unless the player has rated or declined. Beyond an
// hour, 61 minutes shows nothing, as one minute would, and 65 shows an advert, as five would.
INSTANTIATE_TEST_SUITE_P(
    Gaps, AdvertPacingTest,
    ::testing::Values(PacingCase{"Gap90s", 90000, "false", false, false, false},
                      PacingCase{"JustUnderTwoMinutes", 119000, "false", false, false, false},
                      PacingCase{"TwoMinutes", 120000, "false", false, true, false},
                      PacingCase{"NineMinutesNotRated", 9 * 60000, "false", false, true, false},
                      PacingCase{"TwelveMinutesNotRated", 12 * 60000, "false", false, false, true},
                      PacingCase{"TwelveMinutesRated", 12 * 60000, "true", false, true, false},
                      PacingCase{"TwelveMinutesAfterDeclining", 12 * 60000, "false", true, true, false},
                      PacingCase{"SixtyOneMinutes", 61 * 60000, "false", false, false, false},
                      PacingCase{"SixtyFiveMinutes", 65 * 60000, "true", false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSingletonTest, EachGapCountsFromThePreviousOpportunity) {
    boot();
    recordEvents();
    game().showAdmobAds();
    advance(90000);
    game().showAdmobAds();
    advance(90000);
    game().showAdmobAds();
    // Whole minutes are kept: 90 s is 1.5 and gives 1. Measured from the first opportunity it
    // would be 3.
    EXPECT_EQ(game().pacing().timDiff, 1) << "three minutes from the first, but 90 s from the previous";
    advance(11 * 60000);
    game().showAdmobAds();
    EXPECT_EQ(game().pacing().timDiff, 11);
    EXPECT_EQ(std::count(events.begin(), events.end(), "showExit"), 1)
        << "pacing runs without an advert extension too";
}

TEST_F(GameSingletonTest, GameOverWaitsTwoSecondsWhenAnAdvertWasReceived) {
    lurkpaw::setServiceOptions({true});
    bootToHome();
    ASSERT_TRUE(game().pacing().adLoaded);
    game().startFromEpisode(0);
    // Leaves a single tap, so the next one uses up the budget and ends the game.
    game().clickCount = 1;
    tap(400, 240);
    EXPECT_FALSE(game().game_on);
    EXPECT_EQ(screenClass(), "Tutorial_02") << "the level stays during the delay";
    // 1975 ms and then 50 more put the checks on either side of the two-second mark.
    advance(1975);
    EXPECT_EQ(game().currentScreen.name, "Tutorial_02");
    advance(50);
    EXPECT_EQ(game().currentScreen.name, screens::GameOver.name);
}

TEST_F(GameSingletonTest, GameOverComesAtOnceWithoutAnAdvert) {
    bootToHome();
    game().startFromEpisode(0);
    game().clickCount = 1;
    tap(400, 240);
    // No time is advanced after the tap, so the screen must change within the tap itself.
    EXPECT_EQ(game().currentScreen.name, screens::GameOver.name);
}

}  // namespace
