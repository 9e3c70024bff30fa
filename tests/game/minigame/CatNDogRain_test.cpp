/*
 * Drives the falling-faces mini-game inside a booted game, from the episode before it to the
 * screen that follows. The timed checks rest on one schedule: face n (from 0) starts n intervals
 * after the start tap and lands one duration later, and the result panel opens when the last has
 * landed. Tests that watch the fall first reach the scene, then call start(), then move the clock
 * to just before and just after a landing. The result becomes the next episode's tap budget, read
 * back from the level controller and from storage.
 */
#include "game/minigame/CatNDogRain.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/services/Services.h"
#include "game/services/SimulatedFacebook.h"
#include "runtime/display/TextField.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::CatNDogRain;
using lurkpaw::ScreenEvent;
using testsupport::FixtureScene;
namespace screens = lurkpaw::screens;

// The first mini-game (15 cats, 20 dogs, a face a second, 4 s each), reached as a player does:
// the first episode played through on the fixture's stand-in scenes.
class RainTest : public testsupport::GameFixture {
protected:
    // In ms after start(): the 35th face waits 34 intervals of 1 s and then falls for 4 s, so it
    // lands at 38000.
    static constexpr double kLastLanding = 34 * 1000 + 4000;

    // `extra` runs after the shipped levels are bound, so a test can add its own classes before
    // any scene is made. The ASSERTs here leave only this helper, not the test that called it.
    void bootToRain(testsupport::GameFixture::Binder extra = {}) {
        boot([extra](runtime::Library& lib) {
            FixtureScene::bindToShippedLevels(lib);
            if (extra) extra(lib);
        });
        advance(5100);
        game().startFromEpisode(0);
        size_t levels = testsupport::shippedLevels()[0].size();
        for (size_t i = 0; i < levels; ++i) tap(400, 240);
        ASSERT_EQ(screenClass(), "EpisodeComplete");
        // Read before the mini-game loads: this is the budget that the taps won are later added
        // to.
        tapsLeft = game().clickCount;
        game().loadMiniGame();
        ASSERT_EQ(screenClass(), "CatNDogRain");
        rain = std::static_pointer_cast<CatNDogRain>(screen()->shared_from_this());
        // Listening starts only now, so `flow` holds just the screens that come after the rain,
        // not those passed on the way to it.
        game().addListener(ScreenEvent::CHANGE_SCREEN, [this](runtime::Event& e) {
            flow.push_back(static_cast<ScreenEvent&>(e).jumptToScreen.name);
        });
    }
    runtime::DisplayObject& part(const std::string& path) { return *rain->child(path); }
    std::string text(const std::string& path) { return rain->child<runtime::TextField>(path)->text(); }
    bool resultShown() { return part("result_screen").visible; }
    // The fall is timed from this tap, not from when the scene came up, so startedAt is taken
    // right after it.
    void start() {
        ASSERT_TRUE(tapReachable(part("gameInstructions.startBtn")));
        startedAt = rt().now();
    }
    // Runs the rain to `ms` after the start, tapping each face of the kinds asked for as soon as
    // it can be reached.
    void rainUntil(double ms, bool cats, bool dogs) {
        // Time moves in steps of 50 ms, so the loop can end a little after `ms`; callers leave at
        // least that much room before the landing they check.
        while (rt().now() - startedAt < ms) {
            advance(50);
            for (auto& f : rain->faces()) {
                bool cat = rain->isCat(f.get());
                // Skips a face that is off the display (landed, or not yet placed), one already
                // hidden by a tap, and one of a kind not asked for.
                if (!f->parent() || !f->visible || (cat ? !cats : !dogs)) continue;
                if (auto p = reachablePoint(*f)) tap(p->x, p->y);
            }
        }
    }
    // The shuffled order as text, one letter a face: seven dogs give "ddddddd". Orders can then be
    // compared as plain strings.
    std::string kinds() {
        std::string s;
        for (auto& f : rain->faces()) s += rain->isCat(f.get()) ? 'c' : 'd';
        return s;
    }

    std::shared_ptr<CatNDogRain> rain;
    double tapsLeft = 0;
    double startedAt = 0;
    std::vector<std::string> flow;
};

// The order of building and the order of falling are separate things: the bound factories record
// the first, while faces() gives the second, already shuffled.
TEST_F(RainTest, ThePanelsStartHiddenAndFacesAreBuiltCatsFirst) {
    std::vector<std::string> built;
    bootToRain([&built](runtime::Library& lib) {
        for (std::string kind : {"CatFace", "DogFace"})
            lib.bindClass(kind, [&built, &lib, kind] {
                built.push_back(kind);
                return runtime::make<runtime::MovieClip>(lib.symbol(kind));
            });
    });
    std::vector<std::string> expected(15, "CatFace");
    // resize() keeps the 15 cats and fills places 16 to 35 with dogs, giving 20 of them.
    expected.resize(35, "DogFace");
    EXPECT_EQ(built, expected);
    EXPECT_EQ(rain->maxDrops, 35);
    std::string order = kinds();
    EXPECT_EQ(std::count(order.begin(), order.end(), 'c'), 15);
    // A shuffle that copied one face over another could still leave 15 cats, so the pointers are
    // counted as well.
    std::set<const runtime::DisplayObject*> distinct;
    for (auto& f : rain->faces()) distinct.insert(f.get());
    EXPECT_EQ(distinct.size(), 35u);
    EXPECT_EQ(text("catCount"), "0");
    EXPECT_EQ(text("dogCount"), "0");
    EXPECT_FALSE(part("pauseBtn").visible);
    EXPECT_FALSE(part("pauseScreen").visible);
    EXPECT_FALSE(resultShown());
    EXPECT_TRUE(part("gameInstructions").visible);
    EXPECT_EQ(rain->child<runtime::DisplayObjectContainer>("rainHolder")->numChildren(), 0)
        << "faces are placed only at the start";
}

TEST_F(RainTest, TheShuffleDependsOnTheSeedAlone) {
    std::vector<std::string> orders;
    for (std::uint64_t s : {11, 11, 12, 13, 14}) {
        // The seed has to be set before the game boots again, and the running game shut down
        // first, for the new seed to decide the order.
        seed = s;
        shutdown();
        bootToRain();
        orders.push_back(kinds());
    }
    EXPECT_EQ(orders[1], orders[0]) << "the same seed, the same order";
    // Skips orders[0], which equals orders[1]; the remaining seeds 11, 12, 13 and 14 must give
    // four different strings.
    EXPECT_EQ(std::set<std::string>(orders.begin() + 1, orders.end()).size(), 4u)
        << "other seeds, other orders";
}

// Every order equally likely: over many visits each end slot holds a cat about 15 times in 35.
TEST_F(RainTest, EverySlotCanHoldEitherKind) {
    bootToRain();
    int catsFirst = 0, catsLast = 0;
    constexpr int kVisits = 200;
    for (int i = 0; i < kVisits; ++i) {
        game().loadMiniGame();
        // Each visit makes a new scene, so it is taken from the screen; `rain` still holds the one
        // from bootToRain().
        auto* r = dynamic_cast<CatNDogRain*>(screen());
        catsFirst += r->isCat(r->faces().front().get());
        catsLast += r->isCat(r->faces().back().get());
    }
    // Expected 85.7 of 200, standard deviation 7.
    EXPECT_GT(catsFirst, 60);
    // Both bounds lie more than three and a half deviations from 85.7, so chance alone hardly
    // reaches them, while an unshuffled list would give 200 cats first and 0 last.
    EXPECT_LT(catsFirst, 112);
    EXPECT_GT(catsLast, 60);
    EXPECT_LT(catsLast, 112);
}

TEST_F(RainTest, FacesFallInTurnAndTheLastLandsOnTime) {
    bootToRain();
    advance(3000);  // the player reads the instructions first
    start();
    EXPECT_FALSE(part("gameInstructions").visible);
    EXPECT_TRUE(part("pauseBtn").visible);
    // A copy of the list keeps the faces at hand by their turn, also after they have left the
    // holder.
    auto faces = rain->faces();
    for (auto& f : faces) {
        EXPECT_EQ(f->y, -60);
        EXPECT_GE(f->x, 0);
        EXPECT_LT(f->x, 660) << "inside the play area's width less 60";
    }
    advance(2000);
    // A fall covers 530 pixels from -60 to 470. After 2 s of 4 the first face is near 205; the
    // second, 1 s into its fall, is near 72.5. The tolerance of 10 pixels is about 75 ms of
    // falling.
    EXPECT_NEAR(faces[0]->y, -60 + 530 * 0.5, 10) << "the first face is half way down";
    EXPECT_NEAR(faces[1]->y, -60 + 530 * 0.25, 10);
    EXPECT_EQ(faces[2]->y, -60) << "the third waits its turn";
    double x1 = faces[1]->x;
    // Now 4050 ms in: the first face landed at 4000, and the second is due at 5000.
    advance(2050);
    EXPECT_EQ(rain->dropCount, 1);
    EXPECT_EQ(faces[0]->parent(), nullptr) << "a landed face leaves the holder";
    EXPECT_EQ(faces[1]->x, x1) << "a face keeps its x while it falls";

    // Brings the clock to 37900 ms. The 34th face landed at 37000, so only the last is still
    // falling; the next step goes to 38050, past its landing.
    advance(kLastLanding - 4050 - 100);
    EXPECT_EQ(rain->dropCount, 34);
    EXPECT_FALSE(resultShown());
    advance(150);
    EXPECT_EQ(rain->dropCount, 35);
    EXPECT_TRUE(resultShown());
    EXPECT_FALSE(part("rainHolder").visible);
    EXPECT_FALSE(part("pauseBtn").visible);
}

struct SettingsCase {
    int finished;  // the episode just played; its successor's settings apply
    int faces;
    // The last face's start, (faces - 1) intervals after the first, plus the time of one fall.
    double lastLandingMs;
};

class RainSettingsTest : public RainTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(RainSettingsTest, TheLastFaceLandsAfterTheNextEpisodesIntervalsAndDuration) {
    const SettingsCase& c = GetParam();
    boot(FixtureScene::bindToShippedLevels);
    advance(5100);
    // No level is played here: the episode is only made current, and the scene is then opened
    // directly, because its settings depend on which episode comes next.
    game().startFromEpisode(c.finished);
    game().handleHUD();
    game().changeScreenTo(lurkpaw::ScreenKind::of("CatNDogRain"));
    rain = std::static_pointer_cast<CatNDogRain>(screen()->shared_from_this());
    EXPECT_EQ(rain->maxDrops, c.faces);
    start();
    advance(c.lastLandingMs - 50);
    EXPECT_EQ(rain->dropCount, c.faces - 1);
    EXPECT_FALSE(resultShown());
    advance(100);
    EXPECT_TRUE(resultShown());
}

INSTANTIATE_TEST_SUITE_P(Episodes, RainSettingsTest,
                         ::testing::Values(SettingsCase{1, 43, 46000}, SettingsCase{2, 45, 34800},
                                           SettingsCase{3, 45, 34300}, SettingsCase{7, 57, 31500},
                                           SettingsCase{12, 57, 31000}),
                         [](const auto& info) { return "After" + std::to_string(info.param.finished); });

// A damaged episodes.xml must not make a million faces, or a count no int can hold: a value out
// of range is told and its default holds.
TEST_F(RainTest, SettingsOutOfRangeAreToldAndTheirDefaultsHold) {
    // The file is written before boot(), so the game loads these settings. They sit under episode
    // 1 because the mini-game after episode 0 uses its successor's.
    makeOwnAssets();
    std::ofstream(ownData("episodes.xml")) << R"(<episodes>
        <episode id="0" icon="MenuItem_1"><level id="Tutorial_01"/></episode>
        <episode id="1" icon="MenuItem_2">
          <minigame><game>CatNDogRain</game><variables>
            <cat>1e300</cat><dog>7</dog><interval>-2</interval><duration>1e9</duration>
          </variables></minigame>
          <level id="Tutorial_02"/>
        </episode>
      </episodes>)";
    boot([](runtime::Library& lib) { FixtureScene::bindTo(lib, {"Tutorial_01", "Tutorial_02"}); });
    advance(5100);
    game().startFromEpisode(0);
    game().handleHUD();
    game().changeScreenTo(lurkpaw::ScreenKind::of("CatNDogRain"));
    rain = std::static_pointer_cast<CatNDogRain>(screen()->shared_from_this());
    // Each value is judged by itself: the cat count falls back to 0, while the 7 dogs are in range
    // and stay.
    EXPECT_EQ(rain->maxDrops, 7);
    EXPECT_EQ(kinds(), "ddddddd");
    EXPECT_EQ(countLines("episodes.xml: mini-game cat 1e300 lies outside 0..500; 0 is used"), 1);
    EXPECT_EQ(countLines("episodes.xml: mini-game interval -2 lies outside 0..60; 1 is used"), 1);
    EXPECT_EQ(countLines("episodes.xml: mini-game duration 1e9 lies outside 0.1..60; 4 is used"), 1);
    start();
    // With the default interval of 1 s and fall of 4 s, the last of 7 faces lands at 10000 ms.
    advance(6 * 1000 + 4000 - 50);
    EXPECT_FALSE(resultShown());
    advance(100);
    EXPECT_TRUE(resultShown());
}

TEST_F(RainTest, PausingHoldsEveryFaceAndPutsTheEndBackByThePause) {
    bootToRain();
    start();
    advance(10000);
    ASSERT_TRUE(tapReachable(part("pauseBtn")));
    EXPECT_TRUE(part("pauseScreen").visible);
    EXPECT_FALSE(part("pauseBtn").visible);
    std::vector<double> ys;
    for (auto& f : rain->faces()) ys.push_back(f->y);
    // The seventh face's fall ends right at 10000 ms, so the count is taken as it stands rather
    // than written as a number.
    int landed = rain->dropCount;
    advance(5000);
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(rain->faces()[i]->y, ys[i]) << "face " << i;
    EXPECT_EQ(rain->dropCount, landed);
    ASSERT_TRUE(tapReachable(part("pauseScreen.resumeBtn")));
    EXPECT_FALSE(part("pauseScreen").visible);
    EXPECT_TRUE(part("pauseBtn").visible);
    advance(100);
    // Face 8 started at 8000 and is 2 s into its fall. Face 12 is due at 12000, and only about
    // 10100 ms of rain have passed; if its wait had run on through the pause, it would be falling
    // by now.
    EXPECT_GT(rain->faces()[8]->y, ys[8]) << "a face half way down falls on";
    EXPECT_EQ(rain->faces()[12]->y, -60) << "one not yet started still waits";

    // Worked out from the clock, so the steps above need not be added up: it stops 100 ms short of
    // 43000, the old end plus the 5 s pause.
    advance(kLastLanding + 5000 - (rt().now() - startedAt) - 100);
    EXPECT_FALSE(resultShown());
    advance(150);
    EXPECT_TRUE(resultShown());
}

TEST_F(RainTest, ATappedFaceHidesCountsOnceAndStillFallsUnseen) {
    bootToRain();
    start();
    advance(1000);
    auto face = rain->faces()[0];
    ASSERT_TRUE(tapReachable(*face));
    EXPECT_FALSE(face->visible);
    const char* counter = rain->isCat(face.get()) ? "catCount" : "dogCount";
    EXPECT_EQ(text(counter), "1");
    tapOn(*face);
    EXPECT_EQ(text(counter), "1") << "a hidden face takes no taps";
    EXPECT_EQ(text(rain->isCat(face.get()) ? "dogCount" : "catCount"), "0");
    // The tap came at 1000 ms, so this reaches 3950, just short of the landing at 4000. dropCount
    // counts landings, not taps.
    advance(2950);
    EXPECT_EQ(rain->dropCount, 0) << "it lands when its fall ends";
    advance(100);
    EXPECT_EQ(rain->dropCount, 1);
    EXPECT_EQ(game().clickCount, tapsLeft) << "taps here cost nothing";
}

struct ResultCase {
    const char* name;
    bool cats, dogs;
    double setTapsLeft;  // 0: as the episode left them
    const char* catTotal;
    const char* dogTotal;
    // Two taps for each cat and minus one for each dog: all faces give 15 * 2 - 20 = 10, the dogs
    // alone give -20.
    double won;
};

class RainResultTest : public RainTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RainResultTest, TheResultUnlocksTheNextEpisodeWithTheTapsLeftPlusTheTapsWon) {
    const ResultCase& c = GetParam();
    bootToRain();
    // Both are set, because every total expected below is worked out from tapsLeft.
    if (c.setTapsLeft) game().clickCount = tapsLeft = c.setTapsLeft;
    start();
    // Ends near 37900 ms. The last face started at 34000, so it has long been in reach and the
    // counts are already complete.
    rainUntil(kLastLanding - 100, c.cats, c.dogs);
    EXPECT_FALSE(resultShown()) << "the panel waits for the last fall, tapped or not";
    EXPECT_FALSE(game().isNextEpisodeUnlocked());
    advance(150);
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(text("result_screen.cat_count"), c.cats ? "15" : "0");
    EXPECT_EQ(text("result_screen.dog_count"), c.dogs ? "20" : "0");
    EXPECT_EQ(text("result_screen.cat_multi"), "2 TAP");
    EXPECT_EQ(text("result_screen.dog_multi"), "-1 TAP");
    EXPECT_EQ(text("result_screen.cat_tap_total"), c.catTotal);
    EXPECT_EQ(text("result_screen.dog_tap_total"), c.dogTotal);
    EXPECT_EQ(rain->taps_won, c.won);
    EXPECT_EQ(text("result_screen.total_won"), lurkpaw::numberText(c.won));
    EXPECT_EQ(text("result_screen.old_taps"), lurkpaw::numberText(tapsLeft));
    EXPECT_EQ(text("result_screen.final_total"), lurkpaw::numberText(tapsLeft + c.won));
    EXPECT_EQ(game().levelController()->getTapsForEpisode(1), tapsLeft + c.won);
    // The braces make a JSON array, one entry an episode: the first stays as it was and the second
    // is the new budget.
    EXPECT_EQ(storedKeyValue()["ep_taps"], (nlohmann::json{51, tapsLeft + c.won}));
    EXPECT_EQ(game().clickCount, tapsLeft);

    ASSERT_TRUE(tapReachable(part("result_screen.continue_btn")));
    // True for OnlyDogs, where 5 taps left and -20 won make -15.
    if (tapsLeft + c.won < 1) {
        // A spent budget is recorded but never starts a game: free taps first.
        EXPECT_EQ(flow, (std::vector<std::string>{"StoreScreen"}));
        EXPECT_FALSE(game().game_on);
        return;
    }
    EXPECT_EQ(flow, (std::vector<std::string>{"Bedroom1"}));
    EXPECT_EQ(game().currentEpisode(), 1);
    // The recorded budget: the continuing tap began before the game and is not charged.
    EXPECT_EQ(game().clickCount, tapsLeft + c.won);
}

INSTANTIATE_TEST_SUITE_P(Taps, RainResultTest,
                         ::testing::Values(ResultCase{"None", false, false, 0, "0", "0", 0},
                                           ResultCase{"Every", true, true, 0, "30", "-20", 10},
                                           ResultCase{"OnlyDogs", false, true, 5, "0", "-20", -20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RainTest, TheStoreButtonLeavesTheNextEpisodeUnlocked) {
    bootToRain();
    start();
    advance(kLastLanding + 50);
    ASSERT_TRUE(resultShown());
    ASSERT_TRUE(tapReachable(part("result_screen.store_btn")));
    EXPECT_EQ(flow, (std::vector<std::string>{screens::StoreScreen.name}));
    // No face was tapped, so nothing is won and the next episode gets just the taps left.
    EXPECT_EQ(game().levelController()->getTapsForEpisode(1), tapsLeft);
    ASSERT_EQ(screenClass(), "StoreScreen");
    auto* store = static_cast<runtime::MovieClip*>(screen());
    EXPECT_EQ(store->child<runtime::TextField>("budget")->text(),
              "Episode 2: " + lurkpaw::numberText(tapsLeft) + " taps")
        << "its rewards go to the episode just unlocked";
}

// The score's share: the taps won, with their sign, right before ",Can You beat me"; no reward.
TEST_F(RainTest, TheShareCarriesTheScoreWithItsSignAndEarnsNothing) {
    // Set before the boot, so that the game comes up with the simulated service; the reference
    // cast below throws if it has another.
    lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Simulated});
    bootToRain();
    start();
    rainUntil(kLastLanding + 50, false, true);
    ASSERT_TRUE(resultShown());
    ASSERT_EQ(rain->taps_won, -20);
    // Taken once the panel is up, when the result has already been recorded, so any later change
    // could only come from the share.
    auto budgets = storedKeyValue()["ep_taps"];
    ASSERT_TRUE(tapReachable(part("result_screen.share_btn")));
    // The login and the dialog each take their simulated time, one after the other, before the
    // call is looked for.
    advance(lurkpaw::SimulatedFacebook::LOGIN_MS + lurkpaw::SimulatedFacebook::DIALOG_MS + 60);
    auto& calls = dynamic_cast<lurkpaw::SimulatedFacebook&>(game().facebook()).calls();
    auto feed =
        std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("dialogFeed", 0) == 0; });
    ASSERT_NE(feed, calls.end());
    EXPECT_EQ(feed->substr(0, feed->find("\" \"Sometimes")),
              "dialogFeed \"Lurkpaw\" \"I just Palyed the Mini Game and scored -20,Can You beat me");
    EXPECT_NE(feed->find("\" \"" + game().game_web_url + "\" \""), std::string::npos);
    EXPECT_EQ(storedKeyValue()["ep_taps"], budgets);
    EXPECT_EQ(screenClass(), "CatNDogRain");
    EXPECT_TRUE(part("result_screen").visible);
}

// A scene that is gone acts no more: leaving during the rain records nothing later.
TEST_F(RainTest, LeavingDuringTheRainUnlocksNothing) {
    bootToRain();
    start();
    advance(5000);
    back();
    ASSERT_EQ(screenClass(), "HomeScreen");
    // Runs well past 38000 ms, when the rain would have ended. `rain` still holds the scene, so
    // its silence does not come from the object being destroyed.
    advance(kLastLanding);
    EXPECT_FALSE(game().isNextEpisodeUnlocked());
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
    EXPECT_EQ(flow, (std::vector<std::string>{"HomeScreen"}));
}

}  // namespace
