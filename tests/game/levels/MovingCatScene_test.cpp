#include "game/levels/MovingCatScene.h"

#include <cmath>

#include "support/SceneFixture.h"

namespace lurkpaw {
// Failures name the member, not its bytes.
void PrintTo(const MovingCatDef& d, std::ostream* os) {
    *os << d.id;
}
}  // namespace lurkpaw

namespace {

using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using lurkpaw::MovingCatDef;
using lurkpaw::MovingCatScene;
using Motion = MovingCatDef::Motion;

std::string nameOf(const ::testing::TestParamInfo<MovingCatDef>& p) {
    return p.param.id;
}

struct Place {
    double x, y;
    bool operator==(const Place&) const = default;
};

class MovingCatTest : public testsupport::SceneFixture, public ::testing::WithParamInterface<MovingCatDef> {
protected:
    void SetUp() override {
        start();
        if (!drawn(def().id)) GTEST_SKIP() << def().id << " is not drawn";
        showFresh();
    }
    const MovingCatDef& def() const { return GetParam(); }
    void showFresh() {
        game().startFromEpisode(0);  // each case ends into the same next level
        game().clickCount = 10000;
        s = show(def().id);
        ASSERT_TRUE(s);
        cat = part(s, def().cat);
        ASSERT_TRUE(cat);
        keep = cat->shared_from_this();
        shownAt = rt().now();
    }
    Place where() const { return {cat->x, cat->y}; }
    double since() { return rt().now() - shownAt; }
    // A place the scene drew: whole units, within the ranges.
    void expectDrawn(Place p) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_GE(p.x, def().xMin);
        EXPECT_LE(p.x, def().xMax);
        EXPECT_GE(p.y, def().yMin);
        EXPECT_LE(p.y, def().yMax);
    }

    ClipPtr s;
    runtime::DisplayObject* cat = nullptr;
    std::shared_ptr<runtime::Object> keep;  // the cat outlives the found sequence, to be looked at
    double shownAt = 0;
};

// A move ends, and the next starts, every moveMs after the first; a jumping cat rests in between,
// a gliding one never rests and never leaps.
TEST_P(MovingCatTest, TheCatMovesOnItsBeatAndOnlyToDrawnPlaces) {
    const double f = rt().frameMs();
    double xLo = 1e9, xHi = -1e9, yLo = 1e9, yHi = -1e9;
    Place last = where();
    for (int move = 0; move < 60; ++move) {
        double due = def().firstMs + move * def().moveMs;
        while (since() + f < due) {
            frames(1);
            Place now = where();
            if (def().motion == Motion::Jump) {
                EXPECT_EQ(now, last) << "moved at " << since() << " ms";
            } else {
                EXPECT_NE(now, last) << "at rest at " << since() << " ms";
                EXPECT_LT(std::hypot(now.x - last.x, now.y - last.y), 40) << "leapt at " << since() << " ms";
            }
            last = now;
        }
        ASSERT_EQ(since(), due - (due > 0 ? f : 0));
        if (due > 0) frames(1);
        Place p = where();
        if (def().motion == Motion::Jump) {
            EXPECT_NE(p, last) << "no jump at " << due << " ms";
            expectDrawn(p);
        } else if (move > 0) {
            expectDrawn(p);  // where one glide ends and the next starts
        }
        xLo = std::min(xLo, p.x), xHi = std::max(xHi, p.x), yLo = std::min(yLo, p.y),
        yHi = std::max(yHi, p.y);
        last = p;
    }
    // Sixty draws spread over the ranges.
    EXPECT_LT(xLo, def().xMin + 100);
    EXPECT_GT(xHi, def().xMax - 100);
    EXPECT_LT(yLo, def().yMin + 60);
    EXPECT_GT(yHi, def().yMax - 60);
    EXPECT_TRUE(flow.empty());
}

// Wherever and whenever it is: on placement, just before and on a move, in the middle of one.
TEST_P(MovingCatTest, ATapOnTheCatEndsTheLevelAtAnyMomentAndStopsIt) {
    const double f = rt().frameMs(), first = def().firstMs, every = def().moveMs;
    for (double at : {0.0, first + every - f, first + every, first + 1.5 * every, first + 7.3 * every}) {
        SCOPED_TRACE("tap at " + std::to_string(at) + " ms");
        showFresh();
        advance(std::floor(at / f) * f);
        ASSERT_TRUE(tapReachable(*cat)) << "the cat is covered";
        EXPECT_EQ(flow, kEnded);
        EXPECT_EQ(s->numChildren(), 0);
        Place caught = where();
        advance(3 * every);
        EXPECT_EQ(where(), caught) << "the cat moved on after it was found";
        EXPECT_EQ(flow, kEnded);
    }
}

TEST_P(MovingCatTest, TapsBesideTheCatOrWhereItWasDoNothing) {
    advance(def().firstMs + 2 * def().moveMs + 200);  // on the move (a glide) or at rest (a jump)
    Place before = where();
    runtime::Rect b = cat->getBounds(nullptr);
    // Where it was a moment ago, and around it: beside its drawn box.
    for (auto [x, y] : {std::pair{b.x - 20, b.y + b.height / 2},
                        {b.x + b.width + 20, b.y + b.height / 2},
                        {b.x + b.width / 2, b.y + b.height + 20}})
        if (x > 0 && x < 800 && y > 50 && y < 480) tap(x, y);
    EXPECT_TRUE(flow.empty());
    advance(def().moveMs);
    EXPECT_NE(where(), before) << "the cat stopped moving";
    if (def().motion == Motion::Jump && !cat->getBounds(nullptr).contains({before.x, before.y})) {
        tap(before.x, before.y);
        EXPECT_TRUE(flow.empty()) << "caught where it no longer is";
    }
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(count("MEOW"), 1);
}

INSTANTIATE_TEST_SUITE_P(MovingCats, MovingCatTest, ::testing::ValuesIn(MovingCatScene::table()), nameOf);

}  // namespace
