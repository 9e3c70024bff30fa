// Taps land where a player sees things: a see-through spot takes a tap on its gaps (its drawn hit
// shape), a finger a few units off a thing still gets it, and a tap far from everything only
// costs a tap.

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.h"
#include "support/LevelFixture.h"

namespace {

using Clip = runtime::MovieClip;

struct SeeThrough {
    const char* level;
    const char* spot;
};

void PrintTo(const SeeThrough& c, std::ostream* os) {
    *os << c.level << "." << c.spot;
}

class TapReachTest : public testsupport::LevelFixture {
protected:
    Clip* spotOf(const std::shared_ptr<Clip>& s, const std::string& name) { return part<Clip>(s, name); }

    // A point at least `margin` units away from every object of the scene that answers taps (and
    // off the counter), where a tap can only land on floor or wall.
    runtime::Point farFromEverything(const std::shared_ptr<Clip>& s, double margin = 30) {
        std::vector<runtime::Rect> boxes;
        std::function<void(runtime::DisplayObject*)> walk = [&](runtime::DisplayObject* o) {
            if (!o->visible) return;
            if (o != s.get() && rt().stage().tapAnswerer(o) == o) boxes.push_back(o->getBounds(nullptr));
            if (auto* c = o->asContainer())
                for (int i = 0; i < c->numChildren(); ++i) walk(c->getChildAt(i));
        };
        walk(s.get());
        for (double y = 470; y > 80; y -= 10)
            for (double x = 10; x < 790; x += 10) {
                bool clear = std::none_of(boxes.begin(), boxes.end(), [&](const runtime::Rect& b) {
                    return x > b.x - margin && x < b.x + b.width + margin && y > b.y - margin &&
                           y < b.y + b.height + margin;
                });
                if (clear) return {x, y};
            }
        ADD_FAILURE() << "no empty floor or wall in " << s->className();
        return {0, 0};
    }
};

class SeeThroughTest : public TapReachTest, public ::testing::WithParamInterface<SeeThrough> {};

TEST_P(SeeThroughTest, ATapOnTheMiddleOfTheSpotsBoxPlaysIt) {
    playLevels({GetParam().level});
    frames(10);
    auto s = scene();
    auto* spot = spotOf(s, GetParam().spot);
    ASSERT_TRUE(spot);
    ASSERT_EQ(spot->currentFrame(), 1);
    runtime::Rect b = spot->getBounds(nullptr);
    runtime::Point middle{b.x + b.width / 2, b.y + b.height / 2};
    // The point the bare drawing let through, on its own, without the finger's slop.
    bool drawnThere = false;
    for (auto* h = rt().stage().hitTarget(middle); h; h = h->parent()) drawnThere |= h == spot;
    EXPECT_TRUE(drawnThere) << "the hit shape covers the middle";

    double before = game().clickCount;
    tap(middle.x, middle.y);
    EXPECT_NE(spot->currentFrame(), 1) << "the tap played the spot";
    EXPECT_EQ(game().clickCount, before - 1);
}

TEST_P(SeeThroughTest, ATapFarFromEverySpotCostsATapAndPlaysNothing) {
    playLevels({GetParam().level});
    frames(10);
    auto s = scene();
    auto far = farFromEverything(s);
    double before = game().clickCount;
    auto frameOf = [&] {
        std::vector<int> f;
        for (int i = 0; i < s->numChildren(); ++i)
            if (auto* c = dynamic_cast<Clip*>(s->getChildAt(i))) f.push_back(c->currentFrame());
        return f;
    };
    auto idle = frameOf();
    tap(far.x, far.y);
    frames(2);
    EXPECT_EQ(frameOf(), idle) << "at " << far.x << "," << far.y;
    EXPECT_EQ(game().clickCount, before - 1);
    EXPECT_TRUE(flow.empty());
}

INSTANTIATE_TEST_SUITE_P(Spots, SeeThroughTest,
                         ::testing::Values(SeeThrough{"YardMumbai1", "cycle"},          // the bicycle
                                           SeeThrough{"StoreRoom1", "SrObj6"},          // the wall shelf
                                           SeeThrough{"ShoeShop3", "SsObj1"},           // the gumboots
                                           SeeThrough{"SlideMumbai1", "seesaw"},        // the plank
                                           SeeThrough{"SlideMumbai1", "swing"},         // the swing
                                           SeeThrough{"RestaurentKitchen1", "RkObj3"},  // the sink
                                           SeeThrough{"Canteen1", "cObj3"},             // the bell shelf
                                           SeeThrough{"Level65", "d_1"},  // the seam of the lift doors
                                           SeeThrough{"Level65", "d_3"}),
                         [](const auto& info) {
                             return std::string(info.param.level) + "_" + info.param.spot;
                         });

// Level65's lifts are 116 units wide with 36 between them: the slop reaches a few units beyond a
// lift, never as far as its neighbour.
TEST_F(TapReachTest, AFingerAFewUnitsOffALiftOpensItAndOneBetweenTwoOpensNeither) {
    playLevels({"Level65"});
    frames(10);
    auto s = scene();
    auto* d1 = spotOf(s, "d_1");
    auto* d2 = spotOf(s, "d_2");
    auto* d5 = spotOf(s, "d_5");
    ASSERT_TRUE(d1 && d2 && d5);
    double before = game().clickCount;
    tap(162, 300);  // 18 from each of d_1 and d_2: out of reach
    EXPECT_EQ(d1->currentFrame(), 1);
    EXPECT_EQ(d2->currentFrame(), 1);
    tap(757, 300);  // 5 right of d_5's surround
    EXPECT_NE(d5->currentFrame(), 1);
    tap(28 + 116 + 6, 300);  // 6 right of d_1
    EXPECT_NE(d1->currentFrame(), 1);
    EXPECT_EQ(d2->currentFrame(), 1);
    EXPECT_EQ(game().clickCount, before - 3) << "every tap costs one";
}

// Level14's painting is its trigger all the way down: after the fourth tap it lies on the floor,
// and that is where a tap takes it, not the bare wall it hung on.
TEST_F(TapReachTest, Level14sTriggerFollowsThePaintingToTheFloor) {
    playLevels({"Level14"});
    frames(2);
    auto s = scene();
    auto* clip = part<Clip>(s, "level");
    auto* painting = s->child("level.frameBtn");
    ASSERT_TRUE(clip && painting);
    for (int stop : {27, 48, 67, 89}) {
        ASSERT_TRUE(tapReachable(*painting));
        ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == stop && !clip->isPlaying(); }, 60))
            << stop;
    }
    runtime::Rect lying = painting->getBounds(nullptr);
    EXPECT_GT(lying.y, 250) << "on the floor";
    tap(335 + 10, 110);  // where it hung: the hatch, bare
    frames(5);
    EXPECT_EQ(clip->currentFrame(), 89);
    tap(lying.x + lying.width / 2, lying.y + lying.height / 2);
    frames(2);
    EXPECT_EQ(clip->currentFrame(), 90);
    advance(700);
    EXPECT_EQ(count("MEOW"), 1);
}

}  // namespace
