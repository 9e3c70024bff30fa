#include "game/levels/BlinkScene.h"

#include <cmath>
#include <set>

#include "support/SceneFixture.h"

namespace lurkpaw {
// Failures name the member, not its bytes.
void PrintTo(const BlinkDef& d, std::ostream* os) {
    *os << d.id;
}
}  // namespace lurkpaw

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using lurkpaw::BlinkDef;
using lurkpaw::BlinkScene;

std::string nameOf(const ::testing::TestParamInfo<BlinkDef>& p) {
    return p.param.id;
}

// The eyes shut for closedMs from placement, then open for openMs and shut for closedMs in turn;
// a scene whose cat is shown at the start keeps it shown until the first closing.
bool openAt(const BlinkDef& d, double t) {
    if (t < d.closedMs) return d.shownAtStart;
    return std::fmod(t - d.closedMs, d.openMs + d.closedMs) < d.openMs;
}

class BlinkTest : public testsupport::SceneFixture, public ::testing::WithParamInterface<BlinkDef> {
protected:
    void SetUp() override {
        start();
        if (!drawn(def().id)) GTEST_SKIP() << def().id << " is not drawn";
        showFresh();
    }
    const BlinkDef& def() const { return GetParam(); }
    void showFresh() {
        game().startFromEpisode(0);  // each case ends into the same next level
        game().clickCount = 10000;
        s = show(def().id);
        ASSERT_TRUE(s);
        clip = part<Clip>(s, def().clip);
        ASSERT_TRUE(clip);
        shownAt = rt().now();
    }
    runtime::DisplayObject* cat() { return clip->child(def().button); }
    bool shown() {
        auto* c = cat();
        return c && c->visibleOnStage();
    }
    double since() { return rt().now() - shownAt; }

    ClipPtr s;
    Clip* clip = nullptr;
    double shownAt = 0;
};

TEST_P(BlinkTest, TheCatShowsOnlyInItsWindowsOnItsOpenFramesAndRestsOnTheClosedFrame) {
    std::set<int> openFrames;
    while (since() < 120000) {
        double t = since();
        bool expected = openAt(def(), t);
        ASSERT_EQ(shown(), expected) << "at " << t << " ms";
        if (t >= def().closedMs) {
            EXPECT_FALSE(clip->isPlaying()) << "at " << t << " ms";
            if (expected) {
                EXPECT_GE(clip->currentFrame(), def().openMin) << "at " << t << " ms";
                EXPECT_LE(clip->currentFrame(), def().openMax) << "at " << t << " ms";
                openFrames.insert(clip->currentFrame());
            } else {
                EXPECT_EQ(clip->currentFrame(), def().closedFrame) << "at " << t << " ms";
            }
        } else {
            EXPECT_TRUE(clip->isPlaying()) << "its own timeline runs until the first opening";
        }
        frames(1);
    }
    EXPECT_EQ(static_cast<int>(openFrames.size()), def().openMax - def().openMin + 1)
        << "some open frames were never drawn";
    EXPECT_TRUE(flow.empty());
}

// A tap where the cat is (shown or not) at the edges of the first windows: only a shown cat
// counts.
TEST_P(BlinkTest, ATapOnTheCatCountsExactlyWhileItIsShown) {
    const double f = rt().frameMs(), open = def().closedMs, close = def().closedMs + def().openMs;
    for (double at :
         {0.0, open - f, open, close - f, close, close + def().closedMs - f, close + def().closedMs}) {
        SCOPED_TRACE("tap at " + std::to_string(at) + " ms");
        showFresh();
        advance(at);
        ASSERT_EQ(since(), at);
        ASSERT_TRUE(cat());
        bool expected = openAt(def(), at);
        EXPECT_EQ(shown(), expected);
        tapOn(*cat());
        if (expected) {
            EXPECT_EQ(flow, kEnded);
            EXPECT_EQ(s->numChildren(), 0);
        } else {
            EXPECT_TRUE(flow.empty()) << "a hidden cat was caught";
        }
    }
}

TEST_P(BlinkTest, TapsWhileTheEyesAreShutDoNothingAndTheNextWindowEndsTheLevelOnce) {
    // Into the first closed spell, then taps all over the scene for as long as it lasts.
    ASSERT_TRUE(stepUntil([&] { return since() >= def().closedMs && !shown(); }, 200));
    while (!shown()) {
        for (double x = 30; x < 800; x += 60)
            for (double y = 60; y < 480; y += 60) tap(x, y);
        frames(1);
        ASSERT_LT(since(), 10000);
    }
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat())) << "the shown cat is covered";
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    frames(400);
    EXPECT_EQ(flow, kEnded) << "a timer acted after the end";
}

INSTANTIATE_TEST_SUITE_P(Blinks, BlinkTest, ::testing::ValuesIn(BlinkScene::table()), nameOf);

}  // namespace
