/*
 * Drives the two screens that can follow a finished episode: one announces the next episode and
 * offers a way on, the other closes the whole game with menu, share, rate and restart. A test
 * boots to the home screen, sets the episode, changes the screen, then advances time until the
 * buttons are live and taps them. Listeners added in bootToHome gather the requested screens in
 * flow, which has to be cleared after the set-up so that only the taps' results remain.
 */
#include "game/screens/EpisodeComplete.h"

#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "runtime/display/TextField.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::GameEvent;
using lurkpaw::ScreenEvent;
using testsupport::FixtureScene;
namespace screens = lurkpaw::screens;

class EpisodeEndTest : public testsupport::GameFixture {
protected:
    void bootToHome() {
        boot(FixtureScene::bindToShippedLevels);
        advance(5100);
        game().addListener(ScreenEvent::CHANGE_SCREEN, [this](runtime::Event& e) {
            flow.push_back(static_cast<ScreenEvent&>(e).jumptToScreen.name);
        });
        game().addListener(GameEvent::GAME_END, [this](runtime::Event&) { flow.push_back("GAME_END"); });
    }
    runtime::MovieClip& clip() { return *screen()->asMovieClip(); }
    runtime::MovieClip* part(const std::string& path) { return clip().child<runtime::MovieClip>(path); }
    // Episode `ep` is over: its complete screen, with its continue clip played to the end.
    void completeEpisode(int ep) {
        game().startFromEpisode(ep);
        game().changeScreenTo(screens::EpisodeComplete);
        flow.clear();
    }
    std::vector<std::string> flow;
};

// `finished` counts episodes from 0 while the text counts from 1, so the text names finished + 2:
// after episode 4 the screen rests on frame 6 and announces EPISODE 6.
struct NextCase {
    int finished;
    int frame;
    const char* text;
};

class EpisodeCompleteFrameTest : public EpisodeEndTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(EpisodeCompleteFrameTest, AnnouncesTheEpisodeThatFollows) {
    bootToHome();
    completeEpisode(GetParam().finished);
    EXPECT_EQ(clip().x, 337);
    EXPECT_EQ(clip().y, 176);
    EXPECT_EQ(clip().currentFrame(), GetParam().frame);
    EXPECT_FALSE(clip().isPlaying());
    EXPECT_EQ(clip().child<runtime::TextField>("complete_text")->text(), GetParam().text);
    ASSERT_NE(part("mc"), nullptr);
    advance(2000);
    EXPECT_EQ(clip().currentFrame(), GetParam().frame) << "it stays on that frame";
}

INSTANTIATE_TEST_SUITE_P(Episodes, EpisodeCompleteFrameTest,
                         ::testing::Values(NextCase{0, 2, "YOU'VE UNLOCKED EPISODE 2"},
                                           NextCase{4, 6, "YOU'VE UNLOCKED EPISODE 6"},
                                           NextCase{12, 14, "YOU'VE UNLOCKED EPISODE 14"}),
                         [](const auto& info) { return "After" + std::to_string(info.param.finished); });

TEST_F(EpisodeEndTest, ALockedNextEpisodeLeadsToTheMiniGame) {
    bootToHome();
    completeEpisode(0);
    auto* mc = part("mc");
    // At 25 ms a frame, the 74 steps from frame 1 to frame 75 take 1850 ms: this ends one step
    // short, and the 50 ms below go past it.
    advance(1825);
    EXPECT_LT(mc->currentFrame(), 75);
    EXPECT_EQ(mc->getChildByName("btn"), nullptr) << "no button before the last frame";
    advance(50);
    ASSERT_EQ(mc->currentFrame(), 75);
    EXPECT_FALSE(mc->isPlaying());
    EXPECT_TRUE(mc->child("btn")->visible);
    EXPECT_FALSE(mc->child("btn2")->visible);
    ASSERT_TRUE(tapReachable(*mc->child("btn")));
    EXPECT_EQ(flow, (std::vector<std::string>{"CatNDogRain"}));
    EXPECT_TRUE(game().pacing().time1.has_value()) << "the mini-game is an advert opportunity";
}

TEST_F(EpisodeEndTest, AnOpenNextEpisodeStartsStraightAway) {
    bootToHome();
    // Opens the second episode with 40 taps on record, which brings up btn2 in place of btn. A
    // charged starting tap would show as 39.
    game().unlockEpisodes(1, 40);
    completeEpisode(0);
    advance(2000);
    auto* mc = part("mc");
    EXPECT_FALSE(mc->child("btn")->visible);
    EXPECT_TRUE(mc->child("btn2")->visible);
    ASSERT_TRUE(tapReachable(*mc->child("btn2")));
    EXPECT_EQ(flow, (std::vector<std::string>{"Bedroom1"}));
    EXPECT_EQ(game().currentEpisode(), 1);
    EXPECT_EQ(game().clickCount, 40) << "its recorded 40: the tap that started it is not charged";
    EXPECT_FALSE(game().pacing().time1.has_value());
}

TEST_F(EpisodeEndTest, TheEndScreenReportsItselfAndWaitsForItsLastFrame) {
    bootToHome();
    game().startFromEpisode(0);
    game().allEpisodeComplete(screens::EndScreen);
    // Entries are read from the end, so whatever was logged earlier does not matter. The size
    // check comes first because size() - 2 is unsigned and would wrap round on a shorter list.
    auto a = analytics();
    ASSERT_GE(a.size(), 2u);
    EXPECT_EQ(a[a.size() - 2]["page"], "/GameEnd");
    EXPECT_EQ(a.back()["category"], "Game");
    EXPECT_EQ(a.back()["action"], "complete");
    flow.clear();
    auto* end = part("endScreen");
    ASSERT_NE(end, nullptr);
    advance(2000);  // frame 81: the buttons are in but not yet live
    ASSERT_LT(end->currentFrame(), 89);
    // The tap has to reach the button, so that an empty flow means it was ignored and not that
    // something covered it.
    ASSERT_TRUE(tapReachable(*end->child("menu_btn")));
    EXPECT_TRUE(flow.empty());
    advance(250);
    EXPECT_EQ(end->currentFrame(), 89);
    EXPECT_FALSE(end->isPlaying());
    ASSERT_TRUE(tapReachable(*end->child("menu_btn")));
    EXPECT_EQ(flow, (std::vector<std::string>{"MenuScreen", "GAME_END"}));
}

TEST_F(EpisodeEndTest, ShareAndRateKeepTheEndScreen) {
    bootToHome();
    game().allEpisodeComplete(screens::EndScreen);
    advance(2250);
    auto* shown = screen();
    auto* end = part("endScreen");
    // The second round shows that the first did not use up the screen, as a restart does; the four
    // taps together leave two opened addresses.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(tapReachable(*end->child("share_btn")));
        ASSERT_TRUE(tapReachable(*end->child("rate_btn")));
    }
    EXPECT_EQ(screen(), shown);
    EXPECT_EQ(platform.openedUrls(),
              (std::vector<std::string>{game().game_market_url, game().game_market_url}));
    EXPECT_EQ(storedKeyValue()["user_rated"], "false") << "not recorded as rated";
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]")) << "no taps for a share";
}

TEST_F(EpisodeEndTest, RestartPlaysTheFirstEpisodeWithItsRecordedBudget) {
    bootToHome();
    game().unlockEpisodes(1, 40);
    game().startFromEpisode(1);
    // Three different numbers keep the outcomes apart: 51 recorded for the first episode, 40 for
    // the second and 7 left over from play.
    game().clickCount = 7;
    game().allEpisodeComplete(screens::EndScreen);
    advance(2250);
    // Holds the end screen past its replacement, so that `end` still points to a live clip when
    // the late events are dispatched to it below.
    auto keep = screen()->shared_from_this();
    auto* end = part("endScreen");
    flow.clear();
    ASSERT_TRUE(tapReachable(*end->child("restart_btn")));
    EXPECT_EQ(flow, (std::vector<std::string>{"Tutorial_01"}));
    EXPECT_EQ(game().currentEpisode(), 0);
    EXPECT_EQ(game().clickCount, 51) << "the recorded 51, not the 7 left";
    EXPECT_EQ(game().levelController()->getTapsForEpisode(1), 40) << "episode 2 stays open";

    // One choice: the end screen no longer answers.
    end->dispatchEvent("menu");
    end->dispatchEvent("restart");
    EXPECT_EQ(flow, (std::vector<std::string>{"Tutorial_01"}));
}

}  // namespace
