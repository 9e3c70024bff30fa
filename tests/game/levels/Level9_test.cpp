#include "game/levels/Level9.h"

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;

// The doorbell: the door opens on a ring (30 to 35), the cat shows on "movieClipStop", and the door
// shuts again (back to 29) 100 to 500 ms later.
class DoorbellTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        start();
        if (!drawn("Level9")) GTEST_SKIP() << "Level9 is not drawn";
        showFresh();
    }
    void showFresh() {
        game().startFromEpisode(0);  // each case ends into the same next level
        game().clickCount = 10000;
        s = show("Level9");
        ASSERT_TRUE(s);
        ring = part(s, "ringBtn");
        door = part<Clip>(s, "level9");
        ASSERT_TRUE(ring && door);
        cat = door->child("kittyBtn");
        ASSERT_TRUE(cat);
    }
    bool shown() { return cat->visibleOnStage(); }
    bool shut() { return door->currentFrame() == 29 && !door->isPlaying(); }
    // Rings and plays on until the door is open; returns when the cat showed.
    double ringAndOpen() {
        EXPECT_TRUE(tapReachable(*ring)) << "the bell is covered";
        EXPECT_EQ(door->currentFrame(), 30);
        EXPECT_TRUE(door->isPlaying());
        EXPECT_TRUE(stepUntil(
            [&] {
                if (door->currentFrame() < 35) {
                    EXPECT_FALSE(shown()) << "shown at frame " << door->currentFrame();
                }
                return shown();
            },
            20));
        EXPECT_EQ(door->currentFrame(), 35);
        EXPECT_FALSE(door->isPlaying());
        return rt().now();
    }

    ClipPtr s;
    runtime::DisplayObject *ring = nullptr, *cat = nullptr;
    Clip* door = nullptr;
};

TEST_F(DoorbellTest, TheDoorShutsOnItsOwnAndTheCatIsHiddenUntilARingOpensIt) {
    EXPECT_FALSE(shown());
    ASSERT_TRUE(stepUntil(
        [&] {
            tapOn(*cat);  // where the cat sits in the opening: not yet
            return shut();
        },
        60));
    EXPECT_FALSE(shown());
    frames(200);
    EXPECT_TRUE(shut()) << "the door opened by itself";
    EXPECT_FALSE(shown());
    tapOn(*cat);
    EXPECT_TRUE(flow.empty());
}

// Every ring opens the door again; each time it stays open 100 to 500 ms, both ends reachable.
TEST_F(DoorbellTest, TheDoorStaysOpenBetween100And500Ms) {
    ASSERT_TRUE(stepUntil([&] { return shut(); }, 60));
    double shortest = 1e9, longest = 0;
    for (int ring = 0; ring < 80; ++ring) {
        double opened = ringAndOpen();
        ASSERT_TRUE(stepUntil([&] { return !shown(); }, 40));
        double open = rt().now() - opened;
        EXPECT_GE(open, 100);
        EXPECT_LE(open, 500);
        EXPECT_TRUE(shut());
        shortest = std::min(shortest, open), longest = std::max(longest, open);
    }
    EXPECT_LE(shortest, 125) << "the door never shut soon";
    EXPECT_GE(longest, 475) << "the door never stayed long";
    EXPECT_TRUE(flow.empty());
}

// A tap where the cat sits, some time after the door opened: it counts exactly while the cat is
// shown; up to 75 ms it always is, from 500 ms never.
TEST_F(DoorbellTest, ATapOnTheCatCountsExactlyWhileTheDoorIsOpen) {
    const double f = rt().frameMs();
    int caught = 0, missed = 0;
    for (double after = 0; after <= 525; after += f) {
        SCOPED_TRACE("tap " + std::to_string(after) + " ms after the door opened");
        showFresh();
        ASSERT_TRUE(stepUntil([&] { return shut(); }, 60));
        ringAndOpen();
        advance(after);
        bool open = shown();
        if (after <= 75 || after >= 500) {
            EXPECT_EQ(open, after <= 75);
        }
        tapOn(*cat);
        if (open) {
            EXPECT_EQ(flow, kEnded);
            EXPECT_EQ(s->numChildren(), 0);
            ++caught;
        } else {
            EXPECT_TRUE(flow.empty()) << "caught behind the shut door";
            ++missed;
        }
    }
    EXPECT_GT(caught, 4);
    EXPECT_GT(missed, 2);
}

// Rung again while open: the opening replays and its own closing is set, but the first one still
// shuts the door when it is due.
TEST_F(DoorbellTest, ARingWhileOpenReplaysTheOpeningAndTheFirstClosingStillShutsTheDoor) {
    ASSERT_TRUE(stepUntil([&] { return shut(); }, 60));
    for (int tries = 0; tries < 20; ++tries) {
        double opened = ringAndOpen();
        frames(1);
        if (!shown()) continue;  // shut at once: ring again
        ASSERT_TRUE(tapReachable(*ring));
        EXPECT_EQ(door->currentFrame(), 30);
        EXPECT_TRUE(door->isPlaying());
        EXPECT_TRUE(shown()) << "the cat stays while the door swings";
        EXPECT_FALSE(reachablePoint(*cat))
            << "frame 30 draws the door shut over the cat, not the cat over it";
        ASSERT_TRUE(stepUntil([&] { return !shown(); }, 40));
        EXPECT_LE(rt().now() - opened, 500) << "the first closing was lost";
        EXPECT_TRUE(shut());
        frames(40);  // the second closing finds the door shut
        EXPECT_TRUE(shut());
        EXPECT_FALSE(shown());
        ringAndOpen();  // and the bell still works
        ASSERT_TRUE(tapReachable(*cat));
        EXPECT_EQ(flow, kEnded);
        frames(40);
        EXPECT_EQ(flow, kEnded) << "a closing acted after the end";
        return;
    }
    FAIL() << "the door never stayed open long enough to ring again";
}

}  // namespace
