// The multi-step scenes, each played through as a table of steps: every right step shows that it
// counted, taps out of order change nothing, the last step shows the cat plainly, and the found
// sequence runs once. (A scene that has left the display hears nothing: the scene base's tests
// pin it; the die's own end delay is pinned with the die.)

#include <algorithm>
#include <functional>
#include <set>

#include "game/levels/RelayScene.h"
#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using Check = std::function<bool(const ClipPtr&)>;

Clip* clipAt(const ClipPtr& s, const std::string& path) {
    return dynamic_cast<Clip*>(s->getChildByName(path));
}
int frameOf(const ClipPtr& s, const std::string& path) {
    auto* c = clipAt(s, path);
    return c ? c->currentFrame() : 0;
}
// The clip at `path` has reached `frame` (a number, or its label).
Check reached(std::string path, int frame) {
    return [=](const ClipPtr& s) { return frameOf(s, path) >= frame; };
}
Check reachedLabel(std::string path, std::string label) {
    return [=](const ClipPtr& s) {
        auto* c = clipAt(s, path);
        return c && c->frameOfLabel(label) && c->currentFrame() >= c->frameOfLabel(label);
    };
}
Check restsOn(std::string path, int frame) {
    return [=](const ClipPtr& s) {
        auto* c = clipAt(s, path);
        return c && c->currentFrame() == frame && !c->isPlaying();
    };
}
Check atRest(std::string path) {
    return [=](const ClipPtr& s) {
        auto* c = clipAt(s, path);
        return c && !c->isPlaying();
    };
}

struct Step {
    const char* tap;   // the child to tap, a path from the scene
    Check counted;     // what shows, soon after the tap, that the step counted
    Check ready = {};  // what to wait for before the tap (default: the child can be tapped)
    int upTo = 1;      // taps repeated (each once ready) until the cat shows, at most this many
};

// A tap made too early, after `after` steps: it changes nothing of the clip `watch`.
struct Refused {
    int after;
    const char* tap;
    const char* watch;
};

struct Member {
    const char* name;
    const char* id;
    std::vector<Step> steps;
    std::vector<Refused> refused;
    const char* cat;            // what shows the cat, a path from the scene
    int inSightFor;             // frames the shown cat stays plainly in sight without a tap
    Check catShown = {};        // besides being in sight (the die: its cat face)
    bool endsByItself = false;  // the cat is not tapped: the level ends 2000 ms after it shows
};

const std::vector<Member>& members() {
    static const std::vector<Member> m = {
        {.name = "Level28",
         .id = "Level28",
         .steps = {{.tap = "level.trapBtn", .counted = reached("level", 2)}},
         .refused = {{0, "level.kittyBtn", "level"}, {1, "level.trapBtn", "level"}},
         .cat = "level.kittyBtn",
         .inSightFor = 200},
        {.name = "Level29",
         .id = "Level29",
         .steps = {{.tap = "level.machineBtn", .counted = reached("level", 2)},
                   {.tap = "level.doorBtn",
                    .counted = reachedLabel("level", "openDoor"),
                    .ready = reached("level", 3)}},
         .refused = {{0, "level.doorBtn", "level"}, {1, "level.machineBtn", "level"}},
         .cat = "level.kittyBtn",
         .inSightFor = 20},
        {.name = "Level31",
         .id = "Level31",
         .steps = {{.tap = "level.flowerBtn", .counted = reached("level", 2)},
                   {.tap = "level.girlKitty",
                    .counted = reachedLabel("level", "callKitty"),
                    .ready = restsOn("level", 91)}},
         .refused = {{0, "level.girlKitty", "level"},
                     {1, "level.girlKitty", "level"},
                     {1, "level.flowerBtn", "level"}},
         .cat = "level.kittyBtn",
         .inSightFor = 200},
        {.name = "Level34",
         .id = "Level34",
         .steps = {{.tap = "windowBtn", .counted = reached("level", 2)},
                   {.tap = "mirrorBtn",
                    .counted = reachedLabel("level", "flipMirror"),
                    .ready = restsOn("level", 19)}},
         .refused = {{0, "mirrorBtn", "level"}, {0, "kittyBtn", "level"}, {1, "mirrorBtn", "level"}},
         .cat = "kittyBtn",
         .inSightFor = 200},
        {.name = "Level38",
         .id = "Level38",
         .steps = {{.tap = "diceBtn", .counted = reached("dice", 2), .ready = atRest("dice"), .upTo = 6}},
         .refused = {{1, "diceBtn", "dice"}},
         .cat = "dice.dice",
         .inSightFor = 70,
         .catShown = restsOn("dice.dice", 1),
         .endsByItself = true},
        {.name = "RoadSideParking",
         .id = "RoadSideParking",
         .steps = {{.tap = "dog_1", .counted = restsOn("dog_1", 2)},
                   {.tap = "dog_2", .counted = restsOn("dog_2", 2)},
                   {.tap = "car", .counted = restsOn("car", 3)}},
         .refused = {{0, "car", "car"}, {0, "kitty", "car"}, {1, "car", "car"}, {1, "dog_1", "dog_1"}},
         .cat = "kitty",
         .inSightFor = 200},
        {.name = "RoadSideParkingOtherDogFirst",
         .id = "RoadSideParking",
         .steps = {{.tap = "dog_2", .counted = restsOn("dog_2", 2)},
                   {.tap = "dog_1", .counted = restsOn("dog_1", 2)},
                   {.tap = "car", .counted = restsOn("car", 3)}},
         .refused = {{1, "car", "car"}, {2, "dog_2", "dog_2"}},
         .cat = "kitty",
         .inSightFor = 200},
    };
    return m;
}

void PrintTo(const Member& m, std::ostream* os) {
    *os << m.name;
}

class StepSceneTest : public testsupport::SceneFixture, public ::testing::WithParamInterface<Member> {
protected:
    void SetUp() override {
        s = showDrawn(GetParam().id);
        if (!s) GTEST_SKIP() << GetParam().id << " is not drawn";
    }

    // The cat as a player sees it: opaque, at least 60 x 60, and on top all over its middle.
    ::testing::AssertionResult inSight(const runtime::DisplayObject* cat) {
        if (!cat || !cat->visibleOnStage()) return ::testing::AssertionFailure() << "not shown";
        double a = 1;
        for (auto* o = cat; o; o = o->parent()) a *= o->alpha;
        if (a < 0.99) return ::testing::AssertionFailure() << "faded to " << a;
        runtime::Rect b = cat->getBounds(nullptr);
        if (b.width < 60 || b.height < 60)
            return ::testing::AssertionFailure() << "only " << b.width << " x " << b.height;
        for (double fx : {0.3, 0.5, 0.7})
            for (double fy : {0.3, 0.5, 0.7}) {
                runtime::Point p{b.x + b.width * fx, b.y + b.height * fy};
                auto* hit = rt().stage().tapTarget(p);
                bool on = false;
                for (auto* o = hit; o && !on; o = o->parent()) on = o == cat;
                if (!on)
                    return ::testing::AssertionFailure() << "covered at " << p.x << "," << p.y << " by "
                                                         << hit->name << " (" << hit->className() << ")";
            }
        return ::testing::AssertionSuccess();
    }
    bool catShown() {
        auto* cat = s->getChildByName(GetParam().cat);
        return inSight(cat) && (!GetParam().catShown || GetParam().catShown(s));
    }

    // Taps the child where a tap reaches it, or, where nothing of it can be reached, where it is.
    void tapAt(const std::string& path) {
        auto* o = s->child(path);
        ASSERT_TRUE(o) << path;
        if (!tapReachable(*o)) tapOn(*o);
    }

    void refuse(const Refused& r) {
        SCOPED_TRACE(std::string("a tap on ") + r.tap + " after " + std::to_string(r.after) + " steps");
        auto* c = clipAt(s, r.watch);
        ASSERT_TRUE(c) << r.watch;
        int frame = c->currentFrame();
        bool playing = c->isPlaying();
        tapAt(r.tap);
        EXPECT_EQ(c->currentFrame(), frame) << r.watch << " was sent elsewhere";
        EXPECT_EQ(c->isPlaying(), playing);
        if (!playing) {
            frames(20);
            EXPECT_EQ(c->currentFrame(), frame) << r.watch << " moved on by itself";
        }
        EXPECT_TRUE(flow.empty());
    }

    // Out-of-order taps after `steps` steps; after a step, a little way into its animation, where a
    // restart would show.
    void refuseAfter(int steps) {
        bool waited = steps == 0;
        for (auto& r : GetParam().refused) {
            if (r.after != steps) continue;
            if (!waited) frames(10);
            waited = true;
            refuse(r);
        }
    }

    // Plays every step in order, checking that each counts and that the cat stays hidden until the
    // last one; then waits for the cat.
    void playSteps(bool checkRefusals) {
        auto& m = GetParam();
        if (checkRefusals) refuseAfter(0);
        for (size_t i = 0; i < m.steps.size(); ++i) {
            auto& step = m.steps[i];
            SCOPED_TRACE(std::string("step ") + std::to_string(i + 1) + ", " + step.tap);
            for (int n = 0; n < step.upTo && !catShown(); ++n) {
                EXPECT_FALSE(catShown()) << "the cat shows before its step";
                ASSERT_TRUE(stepUntil([&] {
                    auto* o = s->getChildByName(step.tap);
                    return o && reachablePoint(*o) && (!step.ready || step.ready(s));
                })) << "never ready";
                ASSERT_TRUE(tapReachable(*s->child(step.tap)));
                EXPECT_TRUE(stepUntil([&] { return step.counted(s); }, 10)) << "the tap did not count";
                EXPECT_TRUE(flow.empty());
                if (checkRefusals && n == 0) refuseAfter(static_cast<int>(i) + 1);
                if (step.upTo > 1) {
                    ASSERT_TRUE(stepUntil([&] { return step.ready(s) || !flow.empty(); }));
                }
            }
        }
        ASSERT_TRUE(stepUntil([&] { return catShown(); }, 200)) << "the cat never shows";
        EXPECT_TRUE(flow.empty());
    }

    // Ends the level the way a player does, once the cat shows.
    void catchCat() {
        if (GetParam().endsByItself) {
            advance(2000);
        } else {
            ASSERT_TRUE(tapReachable(*s->child(GetParam().cat)));
        }
    }

    ClipPtr s;
};

TEST_P(StepSceneTest, EachStepCountsTapsOutOfOrderDoNothingAndTheLastShowsTheCat) {
    ASSERT_NO_FATAL_FAILURE(playSteps(true));
    // Plainly in sight, with nothing drawn over it, for as long as it waits.
    auto* cat = s->child(GetParam().cat);
    ASSERT_TRUE(cat);
    for (int f = 0; f < GetParam().inSightFor; f += 5) {
        ASSERT_TRUE(inSight(cat)) << f << " frames after it showed";
        frames(5);
    }
    EXPECT_TRUE(flow.empty());
}

TEST_P(StepSceneTest, TheFoundSequenceRunsOnce) {
    ASSERT_NO_FATAL_FAILURE(playSteps(false));
    auto* cat = s->child(GetParam().cat);
    ASSERT_TRUE(cat);
    auto at = reachablePoint(*cat);
    ASSERT_TRUE(at);
    ASSERT_NO_FATAL_FAILURE(catchCat());
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    // The same place again, and time for anything still on its way.
    tap(at->x, at->y);
    advance(3000);
    EXPECT_EQ(flow, kEnded);
}

INSTANTIATE_TEST_SUITE_P(MultiStep, StepSceneTest, ::testing::ValuesIn(members()),
                         [](const auto& info) { return std::string(info.param.name); });

// A new row of the relay table is a new member to play through here.
TEST(MultiStepMembers, EveryRelaySceneRowIsPlayedThrough) {
    std::set<std::string> played;
    for (auto& m : members()) played.insert(m.id);
    for (auto& row : lurkpaw::RelayScene::table()) EXPECT_TRUE(played.count(row.id)) << row.id;
}

}  // namespace
