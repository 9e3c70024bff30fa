/*
 * Tests scenes in which a clip hops between places on a timed beat while a looping cat clip inside
 * it can be caught only during part of its loop. The fixture shows the scene named by the test's
 * parameter, steps past an opening if there is one, and keeps the scene, clip, cat and cycle start
 * time for the tests. The tests then advance frame by frame and check the hops against that time,
 * and catches against the cat's own frame. A catch is seen as the recorded flow reaching its
 * ending and the scene losing its children.
 */
#include "game/levels/PlaceCyclingScene.h"

#include <cmath>
#include <set>

#include "game/levels/clips/LoopingCatClip.h"
#include "support/SceneFixture.h"

namespace lurkpaw {
// Failures name the member, not its bytes.
void PrintTo(const PlaceCyclingDef& d, std::ostream* os) {
    *os << d.id;
}
}  // namespace lurkpaw

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using lurkpaw::LoopingCatClip;
using lurkpaw::LoopingCatClipDef;
using lurkpaw::PlaceCyclingDef;
using lurkpaw::PlaceCyclingScene;

std::string nameOf(const ::testing::TestParamInfo<PlaceCyclingDef>& p) {
    return p.param.id;
}

class PlaceCyclingTest : public testsupport::SceneFixture,
                         public ::testing::WithParamInterface<PlaceCyclingDef> {
protected:
    void SetUp() override {
        start();
        if (!drawn(def().id)) GTEST_SKIP() << def().id << " is not drawn";
        showFresh();
    }
    const PlaceCyclingDef& def() const { return GetParam(); }
    std::string catPath() const { return std::string(def().clip) + "." + def().cat; }
    // Can be called again within a test: it replaces the scene and looks up clip and cat anew, so
    // pointers taken from the earlier scene must not be used afterwards.
    void showFresh() {
        game().startFromEpisode(0);  // each case ends into the same next level
        game().clickCount = 10000;
        s = show(def().id);
        ASSERT_TRUE(s);
        clip = part<Clip>(s, def().clip);
        ASSERT_TRUE(clip);
        cycleFrom = rt().now();
        if (*def().startEvent) {
            // The clip plays its own opening; the cat comes on with its start event.
            ASSERT_TRUE(stepUntil([&] { return s->getChildByName(catPath()) != nullptr; }, 200));
            // Beats are counted from the moment the cat appears, so the time spent on the opening
            // must not be included.
            cycleFrom = rt().now();
        }
        cat = part<Clip>(s, catPath());
        ASSERT_TRUE(cat);
    }
    // The cat clip's row: the frames of its loop where a tap on it counts.
    const LoopingCatClipDef& loop() const {
        // The row is matched by the cat's class name. An unknown class records a failure and still
        // returns the first row, because a reference has to be returned.
        for (auto& row : LoopingCatClip::table())
            if (cat->className() == row.id) return row;
        ADD_FAILURE() << "the cat is no looping cat clip: " << cat->className();
        return LoopingCatClip::table().front();
    }
    runtime::DisplayObject* button() { return cat->child("kittyBtn"); }
    void tapAllOverTheScene() {
        // A grid of 13 by 7 taps: x runs from 30 to 750 and y from 60 to 420, both in steps of 60.
        for (double x = 30; x < 800; x += 60)
            for (double y = 60; y < 480; y += 60) tap(x, y);
    }

    ClipPtr s;
    Clip* clip = nullptr;
    Clip* cat = nullptr;
    double cycleFrom = 0;
};

// The members whose cat comes on with an event of their clip.
std::vector<PlaceCyclingDef> withOpening() {
    std::vector<PlaceCyclingDef> out;
    for (auto& d : PlaceCyclingScene::table())
        if (*d.startEvent) out.push_back(d);
    return out;
}

using PlaceCyclingOpeningTest = PlaceCyclingTest;

TEST_P(PlaceCyclingOpeningTest, BeforeTheCycleTheClipPlaysItsOwnOpeningAndTakesNoTaps) {
    game().startFromEpisode(0);  // a fresh scene, from its first frame
    game().clickCount = 10000;
    s = show(def().id);
    // SetUp has already stepped past the opening, so the scene is shown again here without
    // showFresh, which would skip it too.
    clip = part<Clip>(s, def().clip);
    ASSERT_TRUE(clip);
    int frame = clip->currentFrame();
    for (int n = 0; !s->getChildByName(catPath()); ++n) {
        ASSERT_LT(n, 200) << "no start event";
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_GE(clip->currentFrame(), frame);
        frame = clip->currentFrame();
        tapAllOverTheScene();
        frames(1);
        // Checks the frame read before the step: the step that brings the cat on also moves the
        // clip into its range of places.
        ASSERT_LT(frame, def().frameMin);
    }
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_GE(clip->currentFrame(), def().frameMin) << "the first switch comes at once";
    EXPECT_LE(clip->currentFrame(), def().frameMax);
    EXPECT_TRUE(flow.empty());
}

// The clip rests on a drawn place and moves only on the beat; the cat stays one and the same clip.
TEST_P(PlaceCyclingTest, TheClipMovesOnlyOnItsBeatToDrawnPlaces) {
    std::set<int> places;
    int frame = clip->currentFrame(), moves = 0;
    while (rt().now() - cycleFrom < 80 * def().everyMs) {
        double t = rt().now() - cycleFrom;
        EXPECT_FALSE(clip->isPlaying()) << "at " << t << " ms";
        EXPECT_GE(clip->currentFrame(), def().frameMin) << "at " << t << " ms";
        EXPECT_LE(clip->currentFrame(), def().frameMax) << "at " << t << " ms";
        EXPECT_EQ(s->child(catPath()), cat) << "the cat was made anew at " << t << " ms";
        if (clip->currentFrame() != frame) {
            // Exact equality, so a move seen even one frame after a multiple of everyMs fails.
            EXPECT_EQ(std::fmod(t, def().everyMs), 0) << "moved off the beat at " << t << " ms";
            ++moves;
        }
        frame = clip->currentFrame();
        places.insert(frame);
        frames(1);
    }
    // The window holds 79 beats after its start, and a draw that repeats the place is not counted,
    // so up to 28 repeats still pass.
    EXPECT_GT(moves, 50) << "a draw may repeat a place, but not this often";
    EXPECT_EQ(static_cast<int>(places.size()), def().frameMax - def().frameMin + 1)
        << "some places were never drawn";
    EXPECT_TRUE(flow.empty());
}

// On the first and last frame of the counting part of its loop, and on the first frame after it
// and the loop's last, in the cat's second loop.
TEST_P(PlaceCyclingTest, ATapOnTheCatCountsOnlyInItsPartOfTheLoop) {
    const int armed = loop().armedFrames.front(), disarmed = loop().disarmedFrames.front();
    struct Case {
        int frame;
        bool counts;
    };
    // With a loop of 40 frames armed at 10 and disarmed at 30, frames 10 and 29 must count, 30 and
    // 40 must not.
    for (Case c : {Case{armed, true}, Case{disarmed - 1, true}, Case{disarmed, false},
                   Case{cat->totalFrames(), false}}) {
        SCOPED_TRACE("cat frame " + std::to_string(c.frame));
        showFresh();
        // Reaching the last frame first keeps the next wait from matching during the first pass.
        ASSERT_TRUE(stepUntil([&] { return cat->currentFrame() == cat->totalFrames(); }, 200));
        ASSERT_TRUE(stepUntil([&] { return cat->currentFrame() == c.frame; }, 200));
        ASSERT_TRUE(button());
        if (c.counts) {
            ASSERT_TRUE(tapReachable(*button())) << "the cat is not in sight";
            EXPECT_EQ(flow, kEnded);
            EXPECT_EQ(s->numChildren(), 0);
        } else {
            tapOn(*button());
            EXPECT_TRUE(flow.empty()) << "caught outside its part of the loop";
        }
    }
}

TEST_P(PlaceCyclingTest, TapsOutsideTheCountingPartDoNothingAndTheNextOneEndsTheLevelOnce) {
    const int armed = loop().armedFrames.front(), disarmed = loop().disarmedFrames.front();
    ASSERT_TRUE(stepUntil([&] { return cat->currentFrame() == disarmed; }, 200));
    // Taps run from the disarmed frame through the wrap to the frame just before the armed one,
    // since the condition is checked before each round of taps.
    for (int n = 0; cat->currentFrame() != armed; ++n) {
        ASSERT_LT(n, cat->totalFrames()) << "the loop never came round";
        tapAllOverTheScene();
        frames(1);
    }
    EXPECT_TRUE(flow.empty());
    frames(4);  // in sight
    ASSERT_TRUE(tapReachable(*button()));
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    frames(200);
    EXPECT_EQ(flow, kEnded) << "a timer acted after the end";
}

INSTANTIATE_TEST_SUITE_P(PlaceCycles, PlaceCyclingOpeningTest, ::testing::ValuesIn(withOpening()), nameOf);
INSTANTIATE_TEST_SUITE_P(PlaceCycles, PlaceCyclingTest, ::testing::ValuesIn(PlaceCyclingScene::table()),
                         nameOf);

}  // namespace
