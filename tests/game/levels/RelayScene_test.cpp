#include "game/levels/RelayScene.h"

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;

// The relay scenes' own turns (the steps themselves are played through with the other
// multi-step scenes): the trap's cat stays caught up, the washing machine's door and cat have
// their windows.
class RelayTest : public testsupport::SceneFixture {
protected:
    bool visit(const std::string& id) {
        game().startFromEpisode(0);  // each visit ends into the same next level
        if (!drawn(id)) return false;
        s = show(id);
        clip = s ? part<Clip>(s, "level") : nullptr;
        return clip != nullptr;
    }
    // Steps until the clip shows `frame`, after `loops` returns to an earlier frame.
    bool runTo(int frame, int loops = 0) {
        int last = clip->currentFrame();
        return stepUntil(
            [&] {
                if (clip->currentFrame() < last) --loops;
                last = clip->currentFrame();
                return loops <= 0 && clip->currentFrame() == frame;
            },
            600);
    }
    runtime::DisplayObject* at(const std::string& path) { return s->getChildByName(path); }
    // A point of the machine's body clear of its door (the door lies over the body's middle).
    bool tapMachine() {
        auto p = reachablePoint(*at("level.machineBtn"), at("level.doorBtn"));
        if (p) tap(p->x, p->y);
        return p.has_value();
    }

    ClipPtr s;
    Clip* clip = nullptr;
};

TEST_F(RelayTest, TheTrapsCatStaysUpAndCatchableOnceTheTrapIsSetAgain) {
    start();
    if (!visit("Level28")) GTEST_SKIP() << "Level28 is not drawn";
    ASSERT_TRUE(tapReachable(*at("level.trapBtn")));
    ASSERT_TRUE(runTo(54));
    auto* cat = at("level.kittyBtn");
    ASSERT_TRUE(cat && cat->visibleOnStage());
    // The clip goes back to frame 1 on its own: the trap is set again, the cat still up.
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 1; }, 60));
    frames(20);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(cat->visibleOnStage());
    EXPECT_TRUE(flow.empty());
    // Sprung again, and the cat caught while it springs.
    ASSERT_TRUE(tapReachable(*at("level.trapBtn")));
    EXPECT_EQ(clip->currentFrame(), 2);
    frames(20);
    EXPECT_EQ(at("level.kittyBtn"), cat);
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
}

// The door takes taps while the machine runs, on any of its loops, and not before.
TEST_F(RelayTest, TheDoorOpensOnlyWhileTheMachineRuns) {
    start();
    struct Moment {
        int frame;
        int loops;
    };
    for (Moment m : {Moment{3, 0}, Moment{20, 0}, Moment{39, 0}, Moment{20, 2}}) {
        SCOPED_TRACE("frame " + std::to_string(m.frame) + " after " + std::to_string(m.loops) + " loops");
        if (!visit("Level29")) GTEST_SKIP() << "Level29 is not drawn";
        ASSERT_TRUE(tapReachable(*at("level.doorBtn")));
        EXPECT_EQ(clip->currentFrame(), 1) << "the idle machine's door opened";
        ASSERT_TRUE(tapMachine());
        EXPECT_EQ(clip->currentFrame(), 2);
        ASSERT_TRUE(runTo(m.frame, m.loops));
        ASSERT_TRUE(tapReachable(*at("level.doorBtn")));
        EXPECT_EQ(clip->currentFrame(), clip->frameOfLabel("openDoor"));
    }
}

// Between its frames 49 and 76 the cat is caught; from 77 it has ducked back.
TEST_F(RelayTest, TheMachinesCatIsCaughtFrom49To76) {
    start();
    struct Case {
        int frame;
        bool caught;
    };
    for (Case c : {Case{49, true}, Case{60, true}, Case{76, true}, Case{77, false}}) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        if (!visit("Level29")) GTEST_SKIP() << "Level29 is not drawn";
        ASSERT_TRUE(tapMachine());
        ASSERT_TRUE(runTo(10));
        ASSERT_TRUE(tapReachable(*at("level.doorBtn")));
        ASSERT_TRUE(runTo(c.frame));
        auto* cat = at("level.kittyBtn");
        ASSERT_TRUE(cat);
        ASSERT_TRUE(tapReachable(*cat));
        EXPECT_EQ(flow, c.caught ? kEnded : std::vector<std::string>{});
    }
}

TEST_F(RelayTest, AMissedCatLeavesTheMachineIdleToBeStartedAgain) {
    start();
    if (!visit("Level29")) GTEST_SKIP() << "Level29 is not drawn";
    ASSERT_TRUE(tapMachine());
    ASSERT_TRUE(runTo(10));
    ASSERT_TRUE(tapReachable(*at("level.doorBtn")));
    ASSERT_TRUE(runTo(1));
    frames(20);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(at("level.kittyBtn"));
    ASSERT_TRUE(tapReachable(*at("level.doorBtn")));
    EXPECT_EQ(clip->currentFrame(), 1) << "the door of the idle machine opened";
    ASSERT_TRUE(tapMachine());
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(flow.empty());
}

}  // namespace
