#include "game/levels/BlinkScene.h"

#include <set>

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using TrickTest = testsupport::SceneFixture;

// Level7: the eyes open 1000 ms after placement, for 500 ms, then stay shut 1000 ms, and so on.

class BlinkingEyesTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level7");
        if (!s) GTEST_SKIP() << "Level7 is not drawn";
        clip = part<Clip>(s, "level7");
        ASSERT_TRUE(clip);
        shownAt = rt().now();
    }
    runtime::DisplayObject* eyes() { return s->child("level7.eyeBtn"); }
    bool open() {
        auto* e = eyes();
        return e && e->visibleOnStage();
    }
    double since() { return rt().now() - shownAt; }
    ClipPtr s;
    Clip* clip = nullptr;
    double shownAt = 0;
};

TEST_F(BlinkingEyesTest, TheEyesAreOpenOnlyInTheirWindowsAndCatchableOnlyThen) {
    std::set<int> openFrames;
    // Over several blinks: shut for the first second, then open 500 ms in every 1500 ms.
    while (since() < 60000) {
        double t = since();
        double inCycle = t < 1000 ? -1 : std::fmod(t - 1000, 1500);
        bool expectOpen = inCycle >= 0 && inCycle < 500;
        ASSERT_EQ(open(), expectOpen) << "at " << t << " ms";
        if (expectOpen) {
            EXPECT_GE(clip->currentFrame(), 2);
            EXPECT_LE(clip->currentFrame(), 5);
            EXPECT_FALSE(clip->isPlaying());
            openFrames.insert(clip->currentFrame());
        } else if (t >= 1000) {
            EXPECT_EQ(clip->currentFrame(), 1) << "at " << t << " ms";
        }
        frames(1);
    }
    EXPECT_EQ(openFrames, (std::set<int>{2, 3, 4, 5})) << "some open frames never drawn";
    EXPECT_TRUE(flow.empty());
}

TEST_F(BlinkingEyesTest, TapsOnShutEyesDoNothingAndATapOnOpenEyesEnds) {
    // The first second: the eyes are shut wherever they are drawn.
    for (int i = 0; i < 39; ++i) {
        ASSERT_TRUE(eyes());
        tapOn(*eyes());
        frames(1);
    }
    ASSERT_EQ(since(), 975);
    EXPECT_TRUE(flow.empty());
    frames(1);
    ASSERT_TRUE(open());
    frames(19);  // the last frame of the window
    ASSERT_TRUE(open());
    frames(1);
    ASSERT_FALSE(open());
    tapOn(*eyes());
    EXPECT_TRUE(flow.empty()) << "shut eyes were caught";
    ASSERT_TRUE(stepUntil([&] { return open(); }, 60));
    EXPECT_EQ(since(), 2500);
    ASSERT_TRUE(tapReachable(*eyes()));
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    frames(200);
    EXPECT_EQ(flow, kEnded);
}

TEST_F(BlinkingEyesTest, NoBlinkActsOnTheSceneOnceItHasLeftTheDisplay) {
    frames(45);  // open
    ASSERT_TRUE(open());
    back();
    ASSERT_EQ(screenClass(), "HomeScreen");
    int frame = clip->currentFrame();
    auto* e = eyes();
    ASSERT_TRUE(e);
    frames(200);
    EXPECT_EQ(clip->currentFrame(), frame);
    EXPECT_TRUE(e->visible) << "closed after the scene had gone";
    EXPECT_EQ(eyes(), e);
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_EQ(meows(), 0);
}

}  // namespace
