#include "game/screens/GamePause.h"

#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/services/Services.h"
#include "game/services/SimulatedFacebook.h"
#include "runtime/display/ChangedFrames.h"
#include "runtime/display/TextField.h"
#include "support/CountingRenderer.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::GameSingleton;
using lurkpaw::ScreenEvent;
using testsupport::FixtureScene;
namespace screens = lurkpaw::screens;

// The first episode played to its third level (49 taps left), on the fixture's stand-in scenes.
class InterruptTest : public testsupport::GameFixture {
protected:
    void playToThirdLevel(bool adverts = false) {
        if (adverts) lurkpaw::setServiceOptions({true});
        boot(FixtureScene::bindToShippedLevels);
        advance(5100);
        game().startFromEpisode(0);
        tap(400, 240);
        tap(400, 240);
        ASSERT_EQ(screenClass(), "Tutorial_03");
        ASSERT_EQ(game().clickCount, 49);
        // What the controller asks for and when an advert is shown, in order.
        game().addListener(ScreenEvent::CHANGE_SCREEN, [this](runtime::Event& e) {
            flow.push_back(static_cast<ScreenEvent&>(e).jumptToScreen.name);
        });
        game().adverts().addListener(lurkpaw::AdvertExtension::PRESENTED,
                                     [this](runtime::Event&) { flow.push_back("advert"); });
    }
    lurkpaw::GamePause* openPause() {
        tapOn(*main().clicks());
        return dynamic_cast<lurkpaw::GamePause*>(main().children().back().get());
    }
    bool pauseShown() {
        for (auto& c : main().children())
            if (dynamic_cast<lurkpaw::GamePause*>(c.get())) return true;
        return false;
    }
    runtime::DisplayObject& part(runtime::DisplayObject* in, const std::string& path) {
        return *static_cast<runtime::MovieClip*>(in)->child(path);
    }
    std::string counterText() {
        return main().clicks()->getChildByName<runtime::TextField>("clicksCount")->text();
    }
    void runOutOfTaps() {
        game().clickCount = 1;
        tap(400, 240);
        advance(2100);  // with an advert received, the game-over screen waits for it
        ASSERT_EQ(screenClass(), "GameOver");
        flow.clear();
    }
    std::vector<std::string> flow;
};

TEST_F(InterruptTest, ResumeActsOnTouchDownAndCostsNothing) {
    playToThirdLevel();
    auto* level = screen();
    auto* pause = openPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(game().game_on);
    auto at = reachablePoint(part(pause, "playBtn"));
    ASSERT_TRUE(at);
    rt().pointerDown(at->x, at->y);
    EXPECT_FALSE(pauseShown()) << "the finger coming down is enough";
    EXPECT_TRUE(game().game_on);
    EXPECT_TRUE(main().clicks()->visible);
    rt().pointerUp(at->x, at->y);
    EXPECT_EQ(game().clickCount, 49) << "resuming is not a tap of the level";
    EXPECT_EQ(counterText(), "49");
    EXPECT_EQ(screen(), level) << "the level underneath is the same, not reloaded";
    EXPECT_EQ(FixtureScene::log().size(), 2u);

    tap(400, 240);
    EXPECT_EQ(game().clickCount, 48) << "taps are charged again";
}

// A paused level is a still screen: once the cat on the card has bobbed up and settled, nothing
// under or on the card moves and no frame is drawn, until Resume, when the level goes on at once.
TEST_F(InterruptTest, APausedLevelHoldsStillOnceTheCatOnTheCardHasSettled) {
    boot();
    advance(14000);
    game().startFromEpisode(0);
    ASSERT_EQ(screenClass(), "Tutorial_01");
    auto* pause = openPause();
    ASSERT_NE(pause, nullptr);
    testsupport::CountingRenderer screenOut;
    runtime::ChangedFrames shown;
    auto drawnOver = [&](double ms) { return framesDrawnOver(ms, shown, screenOut); };
    EXPECT_GT(drawnOver(1500), 10) << "the cat bobs up on the card";
    EXPECT_EQ(drawnOver(10000), 0);
    auto at = reachablePoint(part(pause, "playBtn"));
    ASSERT_TRUE(at);
    rt().pointerDown(at->x, at->y);
    rt().pointerUp(at->x, at->y);
    EXPECT_EQ(drawnOver(50), 2) << "the card is gone and the tutorial's hand bobs again";
    rt().art().forgetRenderer(&screenOut);
}

TEST_F(InterruptTest, RestartStartsTheEpisodeAgainWithItsRecordedBudget) {
    playToThirdLevel();
    auto* pause = openPause();
    ASSERT_TRUE(tapReachable(part(pause, "restartBtn")));
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(screenClass(), "Tutorial_01");
    EXPECT_EQ(game().currentEpisode(), 0);
    // The recorded 51 comes back; the restarting tap began before the game did and is not charged.
    EXPECT_EQ(game().clickCount, 51);
    EXPECT_TRUE(game().game_on);
    EXPECT_EQ(flow, (std::vector<std::string>{"Tutorial_01"}));
}

struct WayOut {
    const char* button;
    const char* screen;
};

class PauseWayOutTest : public InterruptTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(PauseWayOutTest, OffersAnAdvertAfterTheScreenChange) {
    playToThirdLevel(true);
    ASSERT_TRUE(game().pacing().adLoaded);
    auto* pause = openPause();
    ASSERT_TRUE(tapReachable(part(pause, GetParam().button)));
    EXPECT_EQ(flow, (std::vector<std::string>{GetParam().screen, "advert"}));
    EXPECT_TRUE(game().pacing().time1.has_value());
    EXPECT_EQ(screenClass(), GetParam().screen);
    EXPECT_FALSE(pauseShown());
    EXPECT_FALSE(game().game_on);
    EXPECT_EQ(game().clickCount, 49);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseWayOutTest,
                         ::testing::Values(WayOut{"menuBtn", "MenuScreen"}, WayOut{"homeBtn", "HomeScreen"}),
                         [](const auto& info) { return std::string(info.param.button); });

class GameOverWayOutTest : public InterruptTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(GameOverWayOutTest, LeavesWithoutAnAdvert) {
    playToThirdLevel(true);
    runOutOfTaps();
    game().pacing().time1.reset();
    ASSERT_TRUE(tapReachable(part(screen(), GetParam().button)));
    EXPECT_EQ(flow, (std::vector<std::string>{GetParam().screen}));
    EXPECT_FALSE(game().pacing().time1.has_value());
    EXPECT_EQ(screenClass(), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverWayOutTest,
                         ::testing::Values(WayOut{"menu_btn", "MenuScreen"},
                                           WayOut{"home_btn", "HomeScreen"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(InterruptTest, ReplayRestartsTheEpisodeFromItsFirstLevel) {
    playToThirdLevel();
    runOutOfTaps();
    EXPECT_FALSE(main().clicks()->visible);
    ASSERT_TRUE(tapReachable(part(screen(), "replay_btn")));
    EXPECT_EQ(flow, (std::vector<std::string>{"Tutorial_01"}));
    EXPECT_EQ(game().clickCount, 51) << "the recorded 51: the replaying tap is not charged";
    EXPECT_TRUE(game().game_on);
}

struct StoreCase {
    const char* button;
    bool adverts;
};

class GameOverStoreTest : public InterruptTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(GameOverStoreTest, BothStoreButtonsOfferAnAdvertThenOpenTheStore) {
    playToThirdLevel(GetParam().adverts);
    runOutOfTaps();
    game().pacing().time1.reset();
    ASSERT_TRUE(tapReachable(part(screen(), GetParam().button)));
    EXPECT_TRUE(game().pacing().time1.has_value()) << "an advert opportunity";
    if (GetParam().adverts) {
        EXPECT_EQ(flow, (std::vector<std::string>{"advert"}));
        advance(1600);  // the advert is gone, the game-over screen still shown
        ASSERT_EQ(screenClass(), "GameOver");
        ASSERT_TRUE(tapReachable(part(screen(), "home_btn")));
        EXPECT_EQ(game().currentScreen.name, "GameOver") << "one choice: the other buttons are dead";
        advance(375);
        EXPECT_EQ(game().currentScreen.name, "GameOver");
        advance(50);
    }
    EXPECT_EQ(game().currentScreen.name, screens::StoreScreen.name);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverStoreTest,
                         ::testing::Values(StoreCase{"store_btn", false}, StoreCase{"free_btn", false},
                                           StoreCase{"store_btn", true}, StoreCase{"free_btn", true}),
                         [](const auto& info) {
                             return std::string(info.param.button) + (info.param.adverts ? "_advert" : "");
                         });

TEST_F(InterruptTest, ASuccessfulShareReplaysTheLostLevelWithTheReward) {
    playToThirdLevel();
    game().unlockEpisodes(1, 40);
    runOutOfTaps();
    auto* sticker = dynamic_cast<runtime::TextField*>(&part(screen(), "sharecontinue_btn.taps"));
    ASSERT_TRUE(sticker);
    EXPECT_EQ(sticker->text(), "+10") << "the button says what it gives";
    ASSERT_TRUE(tapReachable(part(screen(), "sharecontinue_btn")));
    EXPECT_EQ(screenClass(), "GameOver") << "the share itself changes nothing";

    game().dispatchEvent(GameSingleton::DIALOG_SUCCESS);
    EXPECT_EQ(game().clickCount, 10);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51, 50]")) << "the latest episode +10";
    // The tap that ran out found that level's cat: the one lost is the next.
    EXPECT_EQ(flow, (std::vector<std::string>{"Tutorial_04"}));
    EXPECT_EQ(screenClass(), "Tutorial_04");
    EXPECT_TRUE(main().clicks()->visible);
    EXPECT_EQ(counterText(), "10");
    tap(400, 240);
    EXPECT_EQ(game().clickCount, 9) << "charged again";

    game().dispatchEvent(GameSingleton::DIALOG_SUCCESS);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51, 50]")) << "rewarded once";
    EXPECT_EQ(game().clickCount, 9);
}

TEST_F(InterruptTest, AFailedShareLeavesTheGameOverScreenLive) {
    playToThirdLevel();
    runOutOfTaps();
    auto* over = screen();
    game().dispatchEvent(GameSingleton::DIALOG_FAIL);
    EXPECT_EQ(screen(), over);
    EXPECT_EQ(game().clickCount, 0);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(part(over, "menu_btn")));
    EXPECT_EQ(screenClass(), "MenuScreen");
}

}  // namespace

namespace {

// Pause, the back key, then the overlay's Resume: no game may begin on the home screen.
TEST_F(InterruptTest, TheBackKeyClosesThePauseSoNothingIsChargedAtHome) {
    playToThirdLevel();
    ASSERT_NE(openPause(), nullptr);
    back();
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_FALSE(pauseShown()) << "leaving the level closes its pause";
    EXPECT_FALSE(main().clicks()->visible);
    for (int i = 0; i < 5; ++i) tap(400, 240);
    EXPECT_FALSE(game().game_on);
    EXPECT_EQ(game().clickCount, 49);
}

// Out of taps with an advert received, then back home at once: the delayed game-over screen
// must not replace the home screen two seconds later.
TEST_F(InterruptTest, ADelayedScreenIsDroppedOnceThePlayerHasMovedOn) {
    playToThirdLevel(true);
    ASSERT_TRUE(game().pacing().adLoaded);
    game().clickCount = 1;
    tap(400, 240);
    advance(300);
    back();
    ASSERT_EQ(screenClass(), "HomeScreen");
    auto* home = screen();
    advance(2500);
    EXPECT_EQ(screen(), home);
    EXPECT_EQ(countLines("GameOver is not shown"), 1);
}

// A level that follows meanwhile (the cat found in the delay) keeps the game over coming.
TEST_F(InterruptTest, ADelayedGameOverStillFollowsANextLevel) {
    playToThirdLevel(true);
    game().clickCount = 1;
    tap(400, 240);  // the fixture scene ends, and the last tap is spent
    ASSERT_EQ(game().clickCount, 0);
    advance(2100);
    EXPECT_EQ(screenClass(), "GameOver");
}

// Share and continue through the simulated Facebook: logged out, so a login first, then the
// dialog; a failed dialog keeps the player on the game-over screen, a finished one resumes.
TEST_F(InterruptTest, ShareAndContinueResumesTheLostLevelOnceTheDialogFinishes) {
    using Outcome = lurkpaw::SimulatedFacebook::Outcome;
    constexpr double kBoth =
        lurkpaw::SimulatedFacebook::LOGIN_MS + lurkpaw::SimulatedFacebook::DIALOG_MS + 60;
    lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Simulated});
    playToThirdLevel();
    auto& fb = dynamic_cast<lurkpaw::SimulatedFacebook&>(game().facebook());
    runOutOfTaps();
    auto* over = screen();
    fb.nextDialog(Outcome::Fail);
    ASSERT_TRUE(tapReachable(part(over, "sharecontinue_btn")));
    advance(kBoth);
    EXPECT_EQ(screen(), over);
    EXPECT_EQ(game().clickCount, 0);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
    EXPECT_TRUE(flow.empty());

    ASSERT_TRUE(tapReachable(part(over, "sharecontinue_btn")));
    advance(kBoth);
    EXPECT_EQ(flow, (std::vector<std::string>{"Tutorial_04"}));
    EXPECT_EQ(game().clickCount, 10);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[61]"));
    EXPECT_TRUE(game().game_on);
    EXPECT_EQ(counterText(), "10");
}

// Left by the back key, the game-over screen no longer hears dialogs: a share that finishes
// later neither reloads the lost level over the home screen nor pays.
TEST_F(InterruptTest, AGameOverLeftByTheBackKeyIgnoresALaterDialog) {
    lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Simulated});
    playToThirdLevel();
    runOutOfTaps();
    ASSERT_TRUE(tapReachable(part(screen(), "sharecontinue_btn")));
    advance(lurkpaw::SimulatedFacebook::LOGIN_MS + 30);  // the dialog is open
    back();
    ASSERT_EQ(screenClass(), "HomeScreen");
    flow.clear();
    advance(lurkpaw::SimulatedFacebook::DIALOG_MS + 60);
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_TRUE(flow.empty());
    EXPECT_FALSE(game().game_on);
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));

    // Nor does one that was never asked for there.
    game().startFromEpisode(0);
    game().clickCount = 1;
    tap(400, 240);
    ASSERT_EQ(screenClass(), "GameOver");
    flow.clear();
    game().dispatchEvent(GameSingleton::DIALOG_SUCCESS);
    EXPECT_EQ(screenClass(), "GameOver");
    EXPECT_TRUE(flow.empty());
}

}  // namespace
