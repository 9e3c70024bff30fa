#include "game/app/Main.h"

#include <cmath>
#include <map>

#include "game/app/ContentLoader.h"
#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "game/services/Settings.h"
#include "runtime/display/TextField.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::GameSingleton;
using testsupport::FixtureScene;

class MainTest : public testsupport::GameFixture {
protected:
    runtime::DisplayObject& part(const std::string& path) {
        auto* o = main().child(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    bool shown(const std::string& path) { return part(path).visible; }
    bool hostShown() { return main().contentLoader()->visible; }
    // Boots with the test scene on every shipped level, waits for the home screen and starts
    // the first episode.
    void playFirstEpisode() {
        boot(FixtureScene::bindToShippedLevels);
        advance(5100);
        game().startFromEpisode(0);
    }
    std::string clicksText() {
        return main().clicks()->getChildByName<runtime::TextField>("clicksCount")->text();
    }
};

TEST_F(MainTest, StartsUpInTheFixedOrder) {
    boot();
    // Controller (store opened), then the splash with its loading, then the music, then the
    // first activation.
    int store = lineIndex("LSD: no key_value data");
    int fadeIn = lineIndex("FADE IN");
    int loading = lineIndex("==Loadig Config==");
    // A line that was not logged has a negative index and would pass the comparisons below, so the
    // first one is checked by itself.
    ASSERT_GE(store, 0);
    EXPECT_LT(store, fadeIn);
    EXPECT_LT(fadeIn, loading);
    EXPECT_EQ(audioLog(), (std::vector<std::string>{"stopAll", "play BgSound.ogg loops=100"}))
        << "the meows are prepared but not played; the music starts once";
    EXPECT_EQ(analytics().size(), 3u);

    // Stacking order: drawn overlays, screen host, hidden counter; both prompts hidden.
    std::vector<std::string> names;
    // Children are listed from the bottom up, so the counter at the end lies over the screens.
    for (auto& c : main().children()) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"rate_exit", "exit", "clicker", "contentLoader", "clicks"}));
    EXPECT_FALSE(shown("rate_exit"));
    EXPECT_FALSE(shown("exit"));
    EXPECT_FALSE(main().clicks()->visible);
    EXPECT_EQ(screenClass(), "TARNLoader");
    // The controller and the main object hold the very same counter, so text set by one is what
    // the other shows.
    EXPECT_TRUE(game().textField.get() == main().clicks());
    // A desktop opens the store's web page, not the Android market address.
    EXPECT_EQ(game().game_market_url, lurkpaw::Settings::get().gameWebUrl);
    EXPECT_EQ(game().game_market_url.rfind("https://", 0), 0u);

    // The configuration is applied before the episodes are read, on a later step.
    advance(100);
    int config = lineIndex("_configData[0]");
    int episodes = lineIndex(") ep_tap 51");
    EXPECT_GT(config, loading);
    EXPECT_GT(episodes, config);
    // Finding the same line with its index in front shows that episode 0 was the first one logged.
    EXPECT_EQ(lineIndex("0) ep_tap 51"), episodes);
}

TEST_F(MainTest, BackOnTheHomeScreenOffersTheRatePromptWhoseExitQuits) {
    boot();
    advance(5100);
    ASSERT_EQ(screenClass(), "HomeScreen");
    back();
    EXPECT_TRUE(shown("rate_exit"));
    EXPECT_FALSE(shown("exit"));
    EXPECT_FALSE(hostShown());
    // The back key sets exit along with the prompt, and that is what makes the prompt's exit
    // button quit. The paced prompt leaves the flag off, and there the same button only closes it.
    EXPECT_TRUE(game().exit);
    EXPECT_EQ(screenClass(), "HomeScreen");

    tapOn(part("rate_exit.exit"));
    EXPECT_TRUE(rt().quitRequested());
    EXPECT_EQ(rt().exitCode(), 0);
}

TEST_F(MainTest, RatingStoresTheAnswerOpensTheStoreAndLaterBackAsksToLeave) {
    boot();
    advance(5100);
    back();
    tapOn(part("rate_exit.rate"));
    EXPECT_FALSE(shown("rate_exit"));
    EXPECT_TRUE(hostShown());
    // Stored as text. From now on the back key finds "true" and shows the exit confirmation in
    // place of the rate prompt.
    EXPECT_EQ(storedKeyValue()["user_rated"], "true");
    EXPECT_EQ(platform.openedUrls(), (std::vector<std::string>{lurkpaw::Settings::get().gameWebUrl}));
    EXPECT_FALSE(rt().quitRequested());

    back();
    EXPECT_FALSE(shown("rate_exit"));
    EXPECT_TRUE(shown("exit"));
    EXPECT_FALSE(hostShown());
    // The part's name is spelled this way in the display tree, and the path has to match it.
    tapOn(part("exit.cancle"));
    EXPECT_FALSE(shown("exit"));
    EXPECT_TRUE(hostShown());
    EXPECT_FALSE(rt().quitRequested());

    back();
    tapOn(part("exit.exit"));
    EXPECT_TRUE(rt().quitRequested());
    EXPECT_EQ(rt().exitCode(), 0);
}

TEST_F(MainTest, BackWithoutARatingKeyShowsTheExitConfirmation) {
    makeOwnAssets();
    // Without this file no user_rated answer is stored at first run. The rate prompt needs one
    // that says "false", so a missing key leads to the other prompt.
    std::remove(ownData("first-run.xml").c_str());
    boot();
    advance(5100);
    back();
    EXPECT_TRUE(shown("exit"));
    EXPECT_FALSE(shown("rate_exit"));
    EXPECT_FALSE(game().exit);
}

TEST_F(MainTest, DecliningThePacedRatePromptOnlyClosesIt) {
    boot();
    advance(5100);
    // The first opportunity only starts the clock; the prompt needs a gap measured from an earlier
    // one.
    game().showAdmobAds();
    advance(12 * 60000);
    game().showAdmobAds();
    ASSERT_TRUE(shown("rate_exit"));
    EXPECT_FALSE(game().exit) << "the paced prompt leaves exit alone";

    tapOn(part("rate_exit.exit"));
    EXPECT_FALSE(rt().quitRequested());
    EXPECT_FALSE(shown("rate_exit"));
    EXPECT_TRUE(hostShown());
    // Declining sets exit, which is what holds the prompt back at the next gap of 12 minutes.
    EXPECT_TRUE(game().exit);

    advance(12 * 60000);
    game().showAdmobAds();
    EXPECT_FALSE(shown("rate_exit")) << "no second prompt in this run";
}

// The splash's move home is its own: once the player has left it, it does not pull them back
// (out of a level they started meanwhile, say).
TEST_F(MainTest, BackDuringTheSplashGoesHomeAtOnceAndTheSplashDoesNotMoveOnLater) {
    boot();
    back();  // before the splash's files have even arrived
    ASSERT_EQ(screenClass(), "HomeScreen");
    // Enough for the loads to finish, but short of the time at which the splash would go home, so
    // the level below is started before that moment.
    advance(4900);
    EXPECT_EQ(storedKeyValue()["configured"], true) << "the loads complete although the splash is gone";
    EXPECT_NE(game().getEpisodeData(), nullptr);
    game().startFromEpisode(0);
    ASSERT_EQ(screenClass(), "Tutorial_01");
    // Carries the clock past the moment at which the splash would have moved on. That move logs
    // JUMPING, so no such line means it did not happen.
    advance(2000);
    EXPECT_EQ(countLines("JUMPING"), 0);
    EXPECT_EQ(screenClass(), "Tutorial_01") << "the player stays in the level";
    EXPECT_TRUE(game().game_on);
}

// The pause overlay and the leave question, when they are up (the topmost child of the root).
std::string topmost(lurkpaw::Main& m) {
    return m.children().back()->className();
}
bool anyOverlay(lurkpaw::Main& m) {
    for (auto& c : m.children())
        if (c->className() == "GamePause" || c->className() == "LeaveEpisodePrompt") return true;
    return false;
}

TEST_F(MainTest, EscapeInALevelPausesAndASecondEscapeResumesTheSameRun) {
    playFirstEpisode();
    tap(400, 240);  // the fixture's cat: on to the next level, one tap spent
    ASSERT_EQ(screenClass(), "Tutorial_02");
    auto* level = screen();
    escape();
    EXPECT_EQ(topmost(main()), "GamePause");
    EXPECT_FALSE(game().game_on);
    EXPECT_FALSE(main().clicks()->visible);
    EXPECT_EQ(screen(), level) << "the level stays under the pause";
    escape();
    EXPECT_NE(topmost(main()), "GamePause");
    EXPECT_EQ(screen(), level);
    EXPECT_TRUE(game().game_on);
    EXPECT_TRUE(main().clicks()->visible);
    EXPECT_EQ(clicksText(), "50");
    EXPECT_EQ(game().clickCount, 50);
}

// Backspace or a pad's B: the first press pauses, a second one leaves as the back key does.
TEST_F(MainTest, TheBackKeyInALevelPausesFirstAndThenGoesHome) {
    playFirstEpisode();
    back();
    ASSERT_EQ(topmost(main()), "GamePause");
    EXPECT_EQ(screenClass(), "Tutorial_01");
    back();
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_NE(topmost(main()), "GamePause");
    EXPECT_FALSE(game().game_on);
    EXPECT_FALSE(main().clicks()->visible);
    EXPECT_GE(lineIndex("purr: game ends"), 0);
    tap(400, 240);
    EXPECT_EQ(game().clickCount, 51) << "no charging after the game ended";
}

TEST_F(MainTest, APhonesBackLeavesARunWithNoTapSpentAtOnce) {
    playFirstEpisode();
    phoneBack();
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_FALSE(game().game_on);
    EXPECT_FALSE(anyOverlay(main())) << "nothing asked";
}

// With taps spent the phone's back asks; Stay (or any back key on the question) goes on playing
// the same run, Leave goes home.
TEST_F(MainTest, APhonesBackAsksBeforeItThrowsAwayARunWithTapsSpent) {
    playFirstEpisode();
    tap(400, 240);
    ASSERT_EQ(game().clickCount, 50);
    auto* level = screen();
    for (std::string answer : {"stay", "escape", "phoneback"}) {
        SCOPED_TRACE(answer);
        phoneBack();
        ASSERT_EQ(topmost(main()), "LeaveEpisodePrompt");
        EXPECT_FALSE(game().game_on) << "no tap on the question is charged";
        EXPECT_FALSE(main().clicks()->visible);
        if (answer == "stay") tapOn(part("leave_episode.stay"));
        if (answer == "escape") escape();
        if (answer == "phoneback") phoneBack();
        EXPECT_NE(topmost(main()), "LeaveEpisodePrompt");
        EXPECT_EQ(screen(), level);
        EXPECT_TRUE(game().game_on);
        EXPECT_TRUE(main().clicks()->visible);
        EXPECT_EQ(game().clickCount, 50);
    }
    phoneBack();
    tapOn(part("leave_episode.leave"));
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_FALSE(game().game_on);
    EXPECT_NE(topmost(main()), "LeaveEpisodePrompt");

    // A new run from the menu has spent nothing yet.
    game().startFromEpisode(0);
    phoneBack();
    EXPECT_EQ(screenClass(), "HomeScreen");
}

// On the pause the question comes above it, and staying comes back to the pause.
TEST_F(MainTest, APhonesBackOnThePauseAsksAboveItAndStayingKeepsThePause) {
    playFirstEpisode();
    tap(400, 240);
    escape();
    ASSERT_EQ(topmost(main()), "GamePause");
    phoneBack();
    ASSERT_EQ(topmost(main()), "LeaveEpisodePrompt");
    tapOn(part("leave_episode.stay"));
    EXPECT_EQ(topmost(main()), "GamePause");
    EXPECT_FALSE(game().game_on) << "still paused";
    phoneBack();
    tapOn(part("leave_episode.leave"));
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_FALSE(anyOverlay(main())) << "the pause went with the level";
}

// Escape on the home screen asks to leave as the back key does; every back key on that question
// closes it, and the player stays.
TEST_F(MainTest, AnyBackKeyOnTheLeavePromptsClosesThemAndStays) {
    boot();
    advance(5100);
    using K = runtime::KeyboardEvent;
    for (int key : {K::ESCAPE, K::BACK, K::PHONE_BACK}) {
        escape();
        ASSERT_TRUE(shown("rate_exit"));
        rt().keyDown(key);
        EXPECT_FALSE(shown("rate_exit"));
        EXPECT_TRUE(hostShown());
        EXPECT_EQ(screenClass(), "HomeScreen");
        EXPECT_FALSE(rt().quitRequested());
    }
    advance(9000);
    tapOn(*dynamic_cast<runtime::MovieClip&>(*screen()).child("title.play_btn"));
    EXPECT_EQ(screenClass(), "MenuScreen") << "the home screen under the prompt is live again";
}

TEST_F(MainTest, TheExitConfirmationClosesOnABackKeyToo) {
    boot();
    advance(5100);
    back();
    tapOn(part("rate_exit.rate"));
    escape();
    ASSERT_TRUE(shown("exit"));
    escape();
    EXPECT_FALSE(shown("exit"));
    EXPECT_TRUE(hostShown());
    EXPECT_FALSE(rt().quitRequested());
}

TEST_F(MainTest, MusicStartsOnceStopsAndRestartsFromTheBeginning) {
    boot();
    game().playMusic();
    // The list still holds only the play that boot caused, so the extra request added nothing.
    EXPECT_EQ(audioLog(), (std::vector<std::string>{"stopAll", "play BgSound.ogg loops=100"}))
        << "PLAY_MUSIC while playing does nothing";
    EXPECT_TRUE(main().musicPlaying());
    game().stopMusic();
    EXPECT_FALSE(main().musicPlaying());
    game().playMusic();
    game().playMusic();
    // After the stop there is one new play for two requests, and it goes through stopAll again
    // just as at start-up.
    EXPECT_EQ(audioLog(), (std::vector<std::string>{"stopAll", "play BgSound.ogg loops=100", "stop 0",
                                                    "stopAll", "play BgSound.ogg loops=100"}));
}

TEST_F(MainTest, AMeowIsOneOfSixChosenUniformly) {
    boot();
    // Marks where the start-up music ends in the log, so that only the meows are counted.
    size_t before = audioLog().size();
    for (int i = 0; i < 6000; ++i) game().meow();
    auto log = audioLog();
    std::map<std::string, int> plays;
    for (size_t i = before; i < log.size(); ++i) ++plays[log[i]];
    std::map<std::string, int> expected;
    // 6000 meows over six sounds give 1000 for each.
    for (int i = 1; i <= 6; ++i) expected["play Meow" + std::to_string(i) + ".ogg loops=0"] = 1000;
    // Checked before the loop, because reading plays with an unknown key would add it with a count
    // of 0.
    ASSERT_EQ(plays.size(), 6u) << "every play is one of the six meows, once, over the music";
    // The standard deviation is the root of 6000 * 1/6 * 5/6, about 29, so a margin of 150 is over
    // five of them and a fair choice hardly ever fails.
    for (auto& [line, n] : expected) EXPECT_NEAR(plays[line], n, 150) << line;
}

TEST_F(MainTest, ActivationAndDeactivationTrackAndMute) {
    boot();
    // This is the time played that the exit event reports further down, in seconds: 1500 ms
    // becomes 1.5.
    advance(1500);
    rt().deactivate();
    EXPECT_EQ(platform.audio().volume(), 0);
    rt().activate();
    EXPECT_EQ(platform.audio().volume(), 1);

    auto a = analytics();
    // Three entries from the first activation, one from the deactivation and three from the second
    // activation.
    ASSERT_EQ(a.size(), 7u);
    std::string stamp = a[1]["label"];
    EXPECT_FALSE(stamp.empty());
    EXPECT_EQ(a[0]["page"], "/app-start");
    EXPECT_EQ(a[1]["category"], "store");
    EXPECT_EQ(a[1]["action"], "Amazon");
    EXPECT_TRUE(a[1]["value"].is_null());
    EXPECT_EQ(a[2]["category"], "App");
    EXPECT_EQ(a[2]["action"], "start");
    // The store event and the start event of one activation carry the same label.
    EXPECT_EQ(a[2]["label"], stamp);
    EXPECT_EQ(a[3]["category"], "App");
    EXPECT_EQ(a[3]["action"], "exit");
    EXPECT_EQ(a[3]["label"], "time_played");
    EXPECT_DOUBLE_EQ(a[3]["value"].get<double>(), 1.5);
    EXPECT_EQ(a[4]["page"], "/app-start");
    EXPECT_EQ(a[5]["category"], "store");
    EXPECT_EQ(a[6]["action"], "start");
}

TEST_F(MainTest, ATapOnTheSceneIsHandledByTheSceneThenCharged) {
    playFirstEpisode();
    ASSERT_EQ(screenClass(), "Tutorial_01");
    EXPECT_EQ(clicksText(), "51");
    tap(400, 240);
    // The scene saw 51, the count before the charge, which proves that it handled the tap first.
    EXPECT_EQ(FixtureScene::log(), (std::vector<std::string>{"Tutorial_01 tapped, clicks 51"}));
    EXPECT_EQ(screenClass(), "Tutorial_02");
    EXPECT_EQ(game().clickCount, 50);
    EXPECT_EQ(clicksText(), "50");
    EXPECT_TRUE(game().game_on);
    // The marker is raised to the top and moved to the tap.
    EXPECT_EQ(main().children().back()->name, "clicker");
    EXPECT_EQ(part("clicker").x, 400);

    // Beginning again while playing (the pause screen's play) does not charge twice.
    game().gameBegin();
    tap(400, 240);
    // One tap from 50 leaves 49. If beginning again had added a second tap listener, this would be
    // 48.
    EXPECT_EQ(game().clickCount, 49);
}

// A tap that reaches nothing still costs a tap: the marker bursts where it was, from its start
// even right after another tap, and a soft knock says it was counted (not for a tap that reached
// something, nor with the sound off).
TEST_F(MainTest, ATapOnNothingShowsTheMarkerAndKnocks) {
    boot();
    advance(5100);
    game().startFromEpisode(0);
    ASSERT_EQ(screenClass(), "Tutorial_01");
    auto knocks = [&] {
        int n = 0;
        for (auto& l : audioLog()) n += l.rfind("play TapSound.ogg", 0) == 0;
        return n;
    };
    auto& clicker = dynamic_cast<runtime::MovieClip&>(part("clicker"));
    tap(700, 100);
    frames(10);
    tap(120, 400);  // the wall and the floor: nothing answers there
    EXPECT_EQ(game().clickCount, 49);
    EXPECT_EQ(knocks(), 2);
    EXPECT_EQ(clicker.x, 120);
    EXPECT_EQ(clicker.y, 400);
    frames(2);
    EXPECT_LE(clicker.currentFrame(), 3) << "the second burst starts over";
    EXPECT_GT(clicker.getBounds(nullptr).width, 0);
    EXPECT_EQ(main().children().back().get(), &clicker) << "drawn over everything";

    rt().keyDown(runtime::KeyboardEvent::M);
    tap(700, 100);
    EXPECT_EQ(game().clickCount, 48);
    EXPECT_EQ(knocks(), 2) << "muted with the rest";
    rt().keyDown(runtime::KeyboardEvent::M);
    tapOn(*dynamic_cast<runtime::MovieClip&>(*screen()).child("catBtn"));
    EXPECT_EQ(game().clickCount, 47);
    EXPECT_EQ(knocks(), 2) << "the cat answers a tap of its own";
}

TEST_F(MainTest, WithABudgetOfOneTheTapThatFindsTheCatEndsTheGame) {
    playFirstEpisode();
    game().clickCount = 1;
    tap(400, 240);
    // The scene still gets the last tap and moves to the next level; the charge that follows
    // brings the count to 0 and ends the game.
    EXPECT_EQ(FixtureScene::log(), (std::vector<std::string>{"Tutorial_01 tapped, clicks 1"}));
    EXPECT_EQ(game().clickCount, 0);
    EXPECT_GE(lineIndex("purr: game over"), 0);
    EXPECT_FALSE(game().game_on);
    EXPECT_FALSE(main().clicks()->visible);
    // Game over replaces the level the scene had just moved to, and without an advert it does so
    // at once.
    EXPECT_EQ(game().currentScreen, lurkpaw::screens::GameOver);
}

TEST_F(MainTest, ATapOnTheCounterIsNotChargedAndHidesIt) {
    playFirstEpisode();
    tapOn(*main().clicks());
    // The tap opens the pause, which ends the running game, so the full 51 remain for when play
    // goes on.
    EXPECT_EQ(game().clickCount, 51);
    EXPECT_FALSE(main().clicks()->visible);
    EXPECT_FALSE(game().game_on);
    EXPECT_TRUE(FixtureScene::log().empty()) << "the counter lies over the scene";
    EXPECT_EQ(main().children().back()->className(), "GamePause") << "the pause overlay is on top";
    EXPECT_EQ(screenClass(), "Tutorial_01");
}

}  // namespace

namespace {

// Takes everything from MainTest; the separate type only gives these tests a suite name of their
// own.
class ShellMendTest : public MainTest {};

// The marker is raised over every charged tap; a quick second tap must still reach the scene.
TEST_F(ShellMendTest, TheTapMarkerTakesNoTaps) {
    playFirstEpisode();
    // Emptied so that the size checked below counts just the two taps of this test.
    FixtureScene::log().clear();
    tap(400, 240);
    advance(50);
    tap(400, 240);  // within the marker's burst
    EXPECT_EQ(FixtureScene::log().size(), 2u) << "the second tap reached the marker, not the scene";
    // Both taps are charged: 51 - 2 = 49.
    EXPECT_EQ(game().clickCount, 49);
}

// Off the 800 x 480 stage (a window's letterbox bars): nothing is reached, nothing is charged.
TEST_F(ShellMendTest, ATapOffTheStageIsNoTap) {
    playFirstEpisode();
    FixtureScene::log().clear();
    // One point beyond each edge: left, right, top and bottom. The last is at y = 480 exactly, so
    // the bottom edge itself is already off the stage.
    for (auto [x, y] : {std::pair{-100.0, 240.0}, {900.0, 240.0}, {400.0, -5.0}, {400.0, 480.0}}) {
        tap(x, y);
        EXPECT_EQ(game().clickCount, 51) << x << "," << y;
    }
    EXPECT_TRUE(FixtureScene::log().empty());
    // A press on the stage released off it is no tap either.
    rt().pointerDown(400, 240);
    // The stage ends at x = 800, so the release is outside although the press was on the scene.
    rt().pointerUp(810, 240);
    EXPECT_EQ(game().clickCount, 51);
    EXPECT_TRUE(FixtureScene::log().empty());
}

}  // namespace

namespace {

// The window shows a hand where a tap would be answered: by the same hit test as taps.
TEST_F(ShellMendTest, ThePointerShowsAHandOverSpotsAndButtonsOnly) {
    // Booted without the test scene, because the real level with its named spots is needed here.
    boot();
    advance(5100);
    std::string error;
    ASSERT_TRUE(game().playLevel("Backyard1", std::nullopt, error)) << error;
    // The cast is not checked: it relies on the level just started being a MovieClip.
    auto* scene = static_cast<runtime::MovieClip*>(screen());
    auto* spot = scene->child("bObj1");
    auto at = reachablePoint(*spot);
    // There may be no free point if other parts cover the spot, so the result is tested before it
    // is used.
    ASSERT_TRUE(at);
    EXPECT_TRUE(rt().stage().answersTapAt(*at));
    EXPECT_FALSE(rt().stage().answersTapAt({400, 30})) << "the sky is background";
    EXPECT_FALSE(rt().stage().answersTapAt({-10, 30})) << "off the stage";
    // The counter can be reached because playing a level has made it visible.
    auto counter = reachablePoint(*main().clicks());
    ASSERT_TRUE(counter);
    EXPECT_TRUE(rt().stage().answersTapAt(*counter)) << "the counter opens the pause";
}

}  // namespace
