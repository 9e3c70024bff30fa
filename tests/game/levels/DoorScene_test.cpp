#include "game/levels/DoorScene.h"

#include <set>

#include "support/SceneFixture.h"

namespace lurkpaw {
void PrintTo(const DoorDef& d, std::ostream* os) {
    *os << d.id;
}
}  // namespace lurkpaw

namespace {

using lurkpaw::DoorDef;
using lurkpaw::DoorScene;
using runtime::MouseEvent;
using Clip = runtime::MovieClip;

std::string nameOf(const ::testing::TestParamInfo<DoorDef>& info) {
    return info.param.id;
}

// The first visible descendant of that name, or null.
runtime::DisplayObject* findShown(runtime::DisplayObject* o, const std::string& name) {
    auto* box = dynamic_cast<runtime::DisplayObjectContainer*>(o);
    if (!box) return nullptr;
    for (auto& c : box->children()) {
        if (!c->visible) continue;
        if (c->name == name) return c.get();
        if (auto* f = findShown(c.get(), name)) return f;
    }
    return nullptr;
}

double shownAlpha(const runtime::DisplayObject* o) {
    double a = 1;
    for (; o; o = o->parent()) a *= o->alpha;
    return a;
}

TEST(DoorTable, ListsTheFiveScenesWithTheirContainers) {
    struct Row {
        std::string id, prefix;
        int placed, taking, drawnUpTo, catFrame;
        bool breakOthers;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> listed;
    for (auto& d : DoorScene::table())
        listed.push_back({d.id, d.prefix, d.placed, d.taking, d.drawnUpTo, d.catFrame, d.breakOthers});
    EXPECT_EQ(listed, (std::vector<Row>{
                          {"Level50", "mirror_", 5, 5, 5, 3, true},
                          {"Level59", "d_", 8, 7, 5, 3, false},
                          {"Level63", "d_", 6, 6, 0, 2, false},
                          {"Level64", "d_", 4, 4, 4, 3, false},
                          {"Level65", "d_", 5, 5, 5, 3, false},
                      }));
}

class DoorTest : public testsupport::SceneFixture, public ::testing::WithParamInterface<DoorDef> {
protected:
    void SetUp() override {
        start();
        if (!drawn(GetParam().id)) GTEST_SKIP() << GetParam().id << " is not drawn";
    }
    std::shared_ptr<DoorScene> showDoors() {
        auto s = show<DoorScene>(GetParam().id);
        EXPECT_TRUE(s) << GetParam().id << " is not a DoorScene";
        return s;
    }
    // Container i (from 1) of the scene.
    static Clip* container(const std::shared_ptr<DoorScene>& s, int i) {
        return part<Clip>(s, GetParam().prefix + std::to_string(i));
    }
    // The numbers of the containers that take taps but hold no cat.
    static std::vector<int> empties(const DoorScene& s) {
        std::vector<int> out;
        for (int i = 1; i <= GetParam().taking; ++i)
            if (i != s.drawn()) out.push_back(i);
        return out;
    }
    // The frames all placed containers show, in number order.
    static std::vector<int> framesOf(const std::shared_ptr<DoorScene>& s) {
        std::vector<int> out;
        for (int i = 1; i <= GetParam().placed; ++i) out.push_back(container(s, i)->currentFrame());
        return out;
    }
    // Once its pop-up is over, the cat is opaque, at least 60 x 60, and a tap at its middle
    // reaches it (nothing of the scene lies over it).
    void expectPlainlyShown(runtime::DisplayObject* cat) {
        ASSERT_TRUE(cat);
        EXPECT_NEAR(shownAlpha(cat), 1.0, 1e-9);
        runtime::Rect b = cat->getBounds(nullptr);
        EXPECT_GE(b.width, 60);
        EXPECT_GE(b.height, 60);
        runtime::Point mid{b.x + b.width / 2, b.y + b.height / 2};
        bool reached = false;
        for (auto* p = rt().stage().tapTarget(mid); p; p = p->parent()) reached |= p == cat;
        EXPECT_TRUE(reached) << "something covers the cat's middle";
    }
};

TEST_P(DoorTest, DrawsTheCatsContainerFromItsRangeOnly) {
    const DoorDef& d = GetParam();
    const int hi = d.drawnUpTo ? d.drawnUpTo : 1;
    std::set<int> seen;
    for (int i = 0; i < 300 && !(seen.count(1) && seen.count(hi)); ++i) {
        auto s = showDoors();
        ASSERT_TRUE(s);
        ASSERT_GE(s->drawn(), 1);
        ASSERT_LE(s->drawn(), hi) << "the cat is never behind a later one";
        seen.insert(s->drawn());
    }
    EXPECT_TRUE(seen.count(1));
    EXPECT_TRUE(seen.count(hi));
}

TEST_P(DoorTest, StartsShutWithNoCatInSight) {
    auto s = showDoors();
    ASSERT_TRUE(s);
    frames(40);
    EXPECT_EQ(framesOf(s), std::vector<int>(GetParam().placed, 1));
    EXPECT_EQ(findShown(s.get(), "catBtn"), nullptr);
    for (int i = 1; i <= GetParam().placed; ++i) {
        EXPECT_TRUE(reachablePoint(*container(s, i))) << "container " << i << " cannot be tapped";
    }
}

// An empty one opens on frame 2 with no cat and takes no second tap; the others stay shut.
TEST_P(DoorTest, AnEmptyOneOpensOnceAndKeepsItsFrame) {
    auto s = showDoors();
    ASSERT_TRUE(s);
    const int n = empties(*s).front();
    Clip* c = container(s, n);
    ASSERT_TRUE(tapReachable(*c));
    EXPECT_EQ(c->currentFrame(), 2);
    EXPECT_FALSE(c->isPlaying());
    frames(40);
    EXPECT_EQ(findShown(c, "catBtn"), nullptr) << "an empty one shows a cat";
    ASSERT_TRUE(tapReachable(*c)) << "an opened one can no longer be tapped";
    ASSERT_TRUE(tapReachable(*c));
    frames(80);
    std::vector<int> want(GetParam().placed, 1);
    want[n - 1] = 2;
    EXPECT_EQ(framesOf(s), want);
    EXPECT_FALSE(c->hasEventListener(MouseEvent::CLICK));
    EXPECT_TRUE(flow.empty());
}

// Opening every empty one first (the last number first) changes nothing but their frames; only
// the cat's one ends the level, wherever it comes in the order of taps.
TEST_P(DoorTest, OnlyTheCatsOneEndsTheLevelWhateverTheOrder) {
    auto s = showDoors();
    ASSERT_TRUE(s);
    auto rest = empties(*s);
    for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
        ASSERT_TRUE(tapReachable(*container(s, *it))) << "container " << *it;
        EXPECT_EQ(container(s, *it)->currentFrame(), 2) << "container " << *it;
        frames(10);
    }
    advance(3000);
    EXPECT_TRUE(flow.empty());
    EXPECT_EQ(findShown(s.get(), "catBtn"), nullptr);
    ASSERT_TRUE(tapReachable(*container(s, s->drawn())));
    EXPECT_EQ(container(s, s->drawn())->currentFrame(), GetParam().catFrame);
    advance(DoorScene::kEndDelayMs);
    EXPECT_EQ(flow, kEnded);
}

class UnusedDoorTest : public DoorTest {};

// Level59's last door is drawn but never opens.
TEST_P(UnusedDoorTest, ContainersBeyondTheCountNeverTakeTaps) {
    const DoorDef& d = GetParam();
    auto s = showDoors();
    ASSERT_TRUE(s);
    for (int i = d.taking + 1; i <= d.placed; ++i) {
        Clip* c = container(s, i);
        ASSERT_TRUE(tapReachable(*c)) << "container " << i;
        frames(20);
        EXPECT_EQ(c->currentFrame(), 1) << "container " << i;
    }
    EXPECT_EQ(framesOf(s), std::vector<int>(d.placed, 1));
    EXPECT_TRUE(flow.empty());
}

// The cat's one shows the cat at once and every other one stops taking taps (mirrors break,
// doors stay shut); the cat itself is no button to catch: taps meanwhile change nothing, and
// the level ends exactly once, a second after the tap.
TEST_P(DoorTest, TheCatsOneShowsTheCatAndTheLevelEndsOnceASecondLater) {
    const DoorDef& d = GetParam();
    auto s = showDoors();
    ASSERT_TRUE(s);
    const int early = empties(*s).back();
    ASSERT_TRUE(tapReachable(*container(s, early)));
    frames(20);
    Clip* cat = container(s, s->drawn());
    ASSERT_TRUE(tapReachable(*cat));

    std::vector<int> want(d.placed, 1);
    for (int i = 1; i <= d.taking; ++i)
        if (d.breakOthers || i == early) want[i - 1] = 2;
    want[s->drawn() - 1] = d.catFrame;
    EXPECT_EQ(framesOf(s), want);

    double waited = 0;
    auto wait = [&](double ms) {
        advance(ms);
        waited += ms;
    };
    wait(500);  // the cat has popped up
    auto* catBtn = findShown(cat, "catBtn");
    expectPlainlyShown(catBtn);
    EXPECT_FALSE(catBtn->hasEventListener(MouseEvent::CLICK)) << "the cat is armed";

    const double clicks = game().clickCount;
    int taps = 0;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(tapReachable(*catBtn));
        ++taps;
        for (int i = 1; i <= d.placed; ++i) {
            ASSERT_TRUE(tapReachable(*container(s, i))) << "container " << i;
            ++taps;
        }
        EXPECT_EQ(framesOf(s), want) << "round " << round;
        wait(200);
    }
    EXPECT_EQ(game().clickCount, clicks - taps) << "each tap costs one";
    advance(DoorScene::kEndDelayMs - waited - rt().frameMs());
    EXPECT_TRUE(flow.empty()) << "ended early";
    frames(1);
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    advance(3000);
    EXPECT_EQ(flow, kEnded) << "the level ended more than once";
}

// Game over or the back key while the end delay runs: that screen stays.
TEST_P(DoorTest, TheEndDelayDoesNotActOnceTheSceneHasLeftTheDisplay) {
    for (std::string exit : {"back", "game over"}) {
        SCOPED_TRACE(exit);
        auto s = showDoors();
        ASSERT_TRUE(s);
        int position = game().levelController()->levelPosition();
        if (exit == "game over") game().clickCount = 1;
        ASSERT_TRUE(tapReachable(*container(s, s->drawn())));
        if (exit == "back") backOutOfLevel();
        const std::string shown = exit == "back" ? "HomeScreen" : "GameOver";
        ASSERT_EQ(screenClass(), shown);
        advance(DoorScene::kEndDelayMs + 2000);
        EXPECT_EQ(screenClass(), shown);
        EXPECT_EQ(meows(), 0);
        EXPECT_EQ(screenChanges(), 1);
        EXPECT_EQ(game().levelController()->levelPosition(), position) << "a next level was loaded";
        game().startFromEpisode(0);
        game().clickCount = 10000;
    }
}

std::vector<DoorDef> withUnused() {
    std::vector<DoorDef> out;
    for (auto& d : DoorScene::table())
        if (d.placed > d.taking) out.push_back(d);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorTest, ::testing::ValuesIn(DoorScene::table()), nameOf);
INSTANTIATE_TEST_SUITE_P(Doors, UnusedDoorTest, ::testing::ValuesIn(withUnused()), nameOf);

}  // namespace
