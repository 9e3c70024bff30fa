/*
 * Plays a real level, taps a named spot and takes the animation that spot then shows, so each clip
 * is tried where the game uses it. The tests step frames, tap the buttons inside the clip and
 * check where it comes to rest. Both end by tapping the cat and reading MEOW and the next level
 * from the flow. Every call of the helper starts a new visit, so pointers from the previous one
 * must not be used after it.
 */
#include "game/levels/clips/Market_crowPickingfish.h"
#include "game/levels/clips/Market_fishFall.h"

#include "game/core/InteractiveObject.h"
#include "support/LevelFixture.h"

namespace {

using lurkpaw::InteractiveObject;
using Clip = runtime::MovieClip;

class SpotClipsTest : public testsupport::LevelFixture {
protected:
    // Shows the cat animation of the spot that holds the cat, in a fresh visit of `level`.
    Clip* catAnimation(const std::string& level, const std::string& spotName, const std::string& clipClass) {
        playLevels({level, "Backyard1"});
        level_ = scene();
        auto* spot = part<InteractiveObject>(level_, spotName);
        // The order counts: tapReachable makes the tap, and only then do the frame and iObj() tell
        // what it did. A spot that is missing, out of reach or not on frame 3 gives null, which
        // fails the callers' ASSERT_TRUE.
        if (!spot || !tapReachable(*spot) || spot->currentFrame() != 3 || !spot->iObj()) return nullptr;
        spot_ = spot;
        return spot->iObj()->className() == clipClass ? spot->iObj() : nullptr;
    }
    bool stoppedOn(Clip& c, int frame) { return c.currentFrame() == frame && !c.isPlaying(); }

    // Keeps the scene alive between calls, since spot_ and the returned clip are raw pointers into
    // it.
    std::shared_ptr<Clip> level_;
    InteractiveObject* spot_ = nullptr;
};

// The crow waits on frame 72; before that a tap replays its picking once, after it a tap sends it
// off. Untapped before 72, both of its handlers are attached and one tap runs both: the later
// jump, the flight, wins.
TEST_F(SpotClipsTest, TheCrowReplaysOnceBeforeItSettlesAndFliesOffAfter) {
    for (bool tapEarly : {true, false}) {
        SCOPED_TRACE(tapEarly ? "tapped before frame 72" : "first tapped on frame 72");
        Clip* crow = catAnimation("FishMarketLevel5", "crow", "Market_crowPickingfish");
        ASSERT_TRUE(crow);
        auto* crowBtn = crow->getChildByName("crowBtn");
        ASSERT_TRUE(crowBtn);
        if (tapEarly) {
            // Carries the crow past frame 2, so that finding it there after the tap proves a jump
            // back.
            frames(30);
            ASSERT_GT(crow->currentFrame(), 2);
            ASSERT_TRUE(tapReachable(*crowBtn));
            EXPECT_EQ(crow->currentFrame(), 2);
            EXPECT_TRUE(crow->isPlaying());
            frames(10);
            int at = crow->currentFrame();
            ASSERT_TRUE(tapReachable(*crowBtn));
            EXPECT_EQ(crow->currentFrame(), at) << "a further tap before frame 72 changes nothing";
        }
        ASSERT_TRUE(stepUntil([&] { return stoppedOn(*crow, 72); }, 100));
        frames(40);
        EXPECT_TRUE(stoppedOn(*crow, 72)) << "it waits for the tap";
        // Handlers sit on the button object itself; a new button under the same name would have
        // lost those attached earlier.
        ASSERT_EQ(crow->getChildByName("crowBtn"), crowBtn);
        ASSERT_TRUE(tapReachable(*crowBtn));
        EXPECT_EQ(crow->currentFrame(), crow->frameOfLabel("crowFly"));
        EXPECT_TRUE(crow->isPlaying());
        EXPECT_TRUE(stepUntil([&] { return stoppedOn(*crow, 150); }, 100));
        frames(40);
        EXPECT_TRUE(stoppedOn(*crow, 150));
        EXPECT_EQ(spot_->currentFrame(), 3) << "the taps on the crow change nothing of the spot";
        EXPECT_EQ(spot_->iObj(), crow);
        EXPECT_EQ(count("MEOW"), 0);

        // The cat, uncovered, ends the level.
        auto* cat = crow->getChildByName("catBtn");
        ASSERT_TRUE(cat && tapReachable(*cat));
        EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Backyard1"}));
    }
}

TEST_F(SpotClipsTest, TheFishFallStopsOnFrame30AndTellsWhenItsCatIsTapped) {
    Clip* fall = catAnimation("FishMarketLevel1", "basket", "Market_fishFall");
    ASSERT_TRUE(fall);
    int found = 0;
    // Counts instead of setting a flag, so a second catFound from one tap would also fail.
    fall->addListener("catFound", [&](runtime::Event&) { ++found; });
    ASSERT_TRUE(stepUntil([&] { return stoppedOn(*fall, 30); }, 60));
    frames(40);
    EXPECT_TRUE(stoppedOn(*fall, 30));
    EXPECT_EQ(found, 0);
    auto* cat = fall->getChildByName("catBtn");
    ASSERT_TRUE(cat && tapReachable(*cat));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Backyard1"})) << "the spot ends the level once";
}

}  // namespace
