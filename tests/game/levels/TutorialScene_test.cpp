#include "game/levels/TutorialScene.h"

#include <algorithm>

#include "support/LevelFixture.h"

namespace {

using Clip = runtime::MovieClip;

// A stop of a tutorial: the frame it waits on, the button it waits for (a path from the scene)
// and the frame that tap plays on from (0: the tap finds the cat).
struct Stop {
    int frame;
    std::string button;
    int playsFrom;
};
struct Tutorial {
    std::string id;
    std::vector<Stop> stops;
};

const std::vector<Tutorial> kTutorials = {
    {"Tutorial_01", {{1, "catBtn", 0}}},
    {"Tutorial_02", {{15, "boxBtn", 16}, {37, "catBtn", 0}}},
    {"Tutorial_03", {{1, "boxBtn", 3}, {28, "boxBtn", 29}, {50, "catBtn", 0}}},
    {"Tutorial_04", {{1, "fanBtn", 2}, {4, "fanBtn2", 5}, {7, "fan.catBtn", 0}}},
};

class TutorialSceneTest : public testsupport::LevelFixture {
protected:
    void playTutorials() {
        std::vector<std::string> ids;
        for (auto& t : kTutorials) ids.push_back(t.id);
        ids.push_back("Backyard1");
        playLevels(ids);
    }
    int endLines() const { return static_cast<int>(std::count(console.begin(), console.end(), "End")); }
};

// Each stop waits for its button; each button acts once, though every tap is charged; the cat's
// tap says "End", meows once and moves on, charged after the next level is on show.
TEST_F(TutorialSceneTest, EachTutorialWaitsAtItsStopsForItsButtonsAndEndsOnTheCat) {
    playTutorials();
    for (size_t n = 0; n < kTutorials.size(); ++n) {
        const Tutorial& t = kTutorials[n];
        SCOPED_TRACE(t.id);
        auto s = scene();
        ASSERT_EQ(s->className(), t.id);
        for (const Stop& stop : t.stops) {
            SCOPED_TRACE("stop on frame " + std::to_string(stop.frame));
            ASSERT_TRUE(stepUntil([&] { return s->currentFrame() == stop.frame && !s->isPlaying(); }, 100));
            auto* button = s->child(stop.button);
            ASSERT_TRUE(button);
            // A tap anywhere but on the button moves nothing on.
            tap(10, 470);
            frames(40);
            ASSERT_EQ(s->currentFrame(), stop.frame) << "it waits";
            auto at = reachablePoint(*button);
            ASSERT_TRUE(at);
            double clicks = game().clickCount;
            flow.clear();
            tap(at->x, at->y);
            if (stop.playsFrom == 0) {
                EXPECT_EQ(s->numChildren(), 0);
                EXPECT_EQ(endLines(), static_cast<int>(n) + 1);
                ASSERT_EQ(flowNames(),
                          (std::vector<std::string>{
                              "MEOW", n + 1 < kTutorials.size() ? kTutorials[n + 1].id : "Backyard1"}));
                EXPECT_EQ(flow.back().clicks, clicks);
                EXPECT_EQ(game().clickCount, clicks - 1);
                break;
            }
            EXPECT_EQ(s->currentFrame(), stop.playsFrom);
            EXPECT_TRUE(s->isPlaying());
            EXPECT_EQ(game().clickCount, clicks - 1);

            // A second tap on the used button (or where it was) does nothing in the scene.
            frames(1);
            int now = s->currentFrame();
            auto* again = s->child(stop.button);
            auto second = again == button ? reachablePoint(*button) : at;
            ASSERT_TRUE(second);
            tap(second->x, second->y);
            EXPECT_EQ(s->currentFrame(), now);
            EXPECT_EQ(game().clickCount, clicks - 2) << "still charged";
        }
    }
    EXPECT_EQ(screenClass(), "Backyard1");
}

TEST_F(TutorialSceneTest, TheSecondTutorialPlaysItsFirstFourteenFramesByItself) {
    playLevels({"Tutorial_02"});
    auto s = scene();
    ASSERT_EQ(s->className(), "Tutorial_02");
    std::vector<int> seen{s->currentFrame()};
    for (int i = 0; i < 40; ++i) {
        frames(1);
        if (s->currentFrame() != seen.back()) seen.push_back(s->currentFrame());
    }
    std::vector<int> expected;
    for (int f = 1; f <= 15; ++f) expected.push_back(f);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(TutorialSceneTest, TheFanTutorialsCatCanBeTappedWhileThePaperStillFalls) {
    playLevels({"Tutorial_04", "Backyard1"});
    auto s = scene();
    ASSERT_TRUE(tapReachable(*s->child("fanBtn")));
    ASSERT_TRUE(stepUntil([&] { return s->currentFrame() == 4 && !s->isPlaying(); }, 20));
    ASSERT_TRUE(tapReachable(*s->child("fanBtn2")));
    ASSERT_TRUE(stepUntil([&] { return s->currentFrame() == 7; }, 20));
    auto* fan = s->getChildByName<Clip>("fan");
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->className(), "tut_FanSidePaperFall");
    // The paper covers the cat at first, and is still on its way down when it uncovers it.
    auto* cat = fan->getChildByName("catBtn");
    ASSERT_TRUE(cat);
    ASSERT_TRUE(stepUntil([&] { return reachablePoint(*cat).has_value(); }, 100));
    EXPECT_LT(fan->currentFrame(), 80);
    EXPECT_TRUE(fan->isPlaying());
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Backyard1"}));
    EXPECT_EQ(endLines(), 1);
}

}  // namespace
