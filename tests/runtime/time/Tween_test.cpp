/*
 * Runs tweens and timelines on a fixture clock moved by hand and checks object positions at chosen
 * moments. The tests build their settings with toX, start them through the runtime or a timeline,
 * then advance and compare. Completion counters tell a finished tween from a killed or cleared
 * one, and weak pointers show when a tween or timeline lets go of what it holds.
 */
#include "runtime/time/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "runtime/display/DisplayObjectContainer.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

TweenVars toX(double x, Ease ease = Ease::Linear) {
    TweenVars v;
    v.to = {{TweenProp::X, x}};
    v.ease = ease;
    return v;
}

// atHalf is x after 50 of 100 ms on the way from 0 to 100, so it is also the eased percentage.
struct EaseCase {
    Ease ease;
    double atHalf;
};

// Gives GoogleTest readable text for a failing parameter in place of raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << "ease " << static_cast<int>(c.ease);
}

class TweenEase : public testsupport::RuntimeFixture, public testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEase, GivesTheEasedValueHalfway) {
    auto s = make<Sprite>();
    rt().tween(s, 100, toX(100, GetParam().ease));
    rt().advance(50);
    EXPECT_NEAR(s->x, GetParam().atHalf, 1e-9);
    rt().advance(50);
    EXPECT_DOUBLE_EQ(s->x, 100);
}

// At t = 0.5 CubicOut gives 1 - 0.5^3 = 0.875, hence 87.5, and BackOut gives about 108.8, past the
// target.
INSTANTIATE_TEST_SUITE_P(Tween, TweenEase,
                         testing::Values(EaseCase{Ease::Linear, 50}, EaseCase{Ease::QuadIn, 25},
                                         EaseCase{Ease::QuadOut, 75}, EaseCase{Ease::QuadInOut, 50},
                                         EaseCase{Ease::CubicOut, 87.5}, EaseCase{Ease::SineInOut, 50},
                                         // Overshoots before it settles.
                                         EaseCase{Ease::BackOut, 100 * (1 - 2.70158 / 8 + 1.70158 / 4)}));

using TweenTest = testsupport::RuntimeFixture;

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheObjectIsThenCompletesOnce) {
    auto s = make<Sprite>();
    int completions = 0;
    TweenVars v = toX(100);
    v.delayMs = 50;
    v.onComplete = [&] { ++completions; };
    auto h = rt().tween(s, 100, v);
    rt().advance(25);
    EXPECT_DOUBLE_EQ(s->x, 0);
    s->x = 20;  // moved during the delay
    rt().advance(75);
    // The delay ended at 50 ms with x at 20, so at 100 ms half of the remaining 80 is done: 20 +
    // 40 = 60.
    EXPECT_DOUBLE_EQ(s->x, 60);
    rt().advance(50);
    EXPECT_DOUBLE_EQ(s->x, 100);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.active());
    rt().advance(200);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingStopsATweenWithoutCompletingIt) {
    auto a = make<Sprite>(), b = make<Sprite>();
    int completions = 0;
    TweenVars v = toX(100);
    v.onComplete = [&] { ++completions; };
    rt().tween(a, 100, v);
    auto hb = rt().tween(b, 100, v);
    std::weak_ptr<Sprite> watchA = a;
    rt().advance(50);
    // One tween is stopped through its target and the other through its handle, and both share the
    // completion counter.
    rt().killTweensOf(a.get());
    hb.kill();
    a.reset();
    EXPECT_TRUE(watchA.expired());  // a killed tween lets go of its target
    rt().advance(100);
    EXPECT_DOUBLE_EQ(b->x, 50);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ATweenHoldsItsTargetUntilItCompletes) {
    auto s = make<Sprite>();
    std::weak_ptr<Sprite> watch = s;
    rt().tween(s, 50, toX(10));
    s.reset();
    EXPECT_FALSE(watch.expired());
    rt().advance(50);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, APausedTimelineResumesWhereItWas) {
    auto s = make<Sprite>();
    int completions = 0;
    TweenVars v = toX(100);
    v.onComplete = [&] { ++completions; };
    auto tl = rt().timeline();
    tl->add(s, 0, 100, v);
    TweenVars then;
    then.to = {{TweenProp::Y, 40}};
    tl->add(s, 100, 50, then);

    rt().advance(50);
    EXPECT_DOUBLE_EQ(s->x, 50);
    tl->pause();
    rt().advance(100);
    EXPECT_DOUBLE_EQ(s->x, 50);
    tl->resume();
    rt().advance(25);
    EXPECT_DOUBLE_EQ(s->x, 75);
    EXPECT_DOUBLE_EQ(tl->time(), 75);
    rt().advance(50);
    EXPECT_DOUBLE_EQ(s->x, 100);
    // Paused time does not count: 50 + 25 + 50 puts the timeline at 125, which is 25 of 50 ms into
    // the second tween, so half of 40.
    EXPECT_DOUBLE_EQ(s->y, 20);  // the second tween runs on the timeline's time
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ClearingATimelineDropsItsTweensWithoutCompletion) {
    auto s = make<Sprite>();
    std::weak_ptr<Sprite> watch = s;
    int completions = 0;
    TweenVars v = toX(100);
    v.onComplete = [&] { ++completions; };
    auto tl = rt().timeline();
    tl->add(s, 0, 100, v);
    rt().advance(50);
    tl->clear();
    rt().advance(100);
    EXPECT_DOUBLE_EQ(s->x, 50);
    EXPECT_EQ(completions, 0);
    // The timeline is still held here, so the sprite can expire only if clear released it.
    s.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, AFinishedTimelineThatNobodyHoldsIsDropped) {
    std::weak_ptr<TweenTimeline> watch;
    {
        // The block drops the only strong pointer the test has, leaving the runtime to keep the
        // playing timeline alive.
        auto tl = rt().timeline();
        tl->add(make<Sprite>(), 0, 50, toX(10));
        watch = tl;
    }
    rt().advance(25);
    EXPECT_FALSE(watch.expired());  // still playing
    rt().advance(50);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace runtime
