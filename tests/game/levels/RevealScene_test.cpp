#include "game/levels/RevealScene.h"

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using TrickTest = testsupport::SceneFixture;

// Level4: the bird plays the reveal; the cat, hidden until the clip says "catFound", then counts.

class BirdRevealTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level4");
        if (!s) GTEST_SKIP() << "Level4 is not drawn";
        bird = part(s, "birdBtn");
        cat = part(s, "kittyBtn");
        clip = part<Clip>(s, "level4");
        ASSERT_TRUE(bird && cat && clip);
    }
    // Plays on until the cat shows; the first time, it stays hidden up to then.
    void playToCatFound(bool first) {
        ASSERT_TRUE(stepUntil([&] {
            EXPECT_TRUE(!first || clip->currentFrame() == 83 || !cat->visible)
                << "shown at frame " << clip->currentFrame();
            return clip->currentFrame() == 83;
        }));
        EXPECT_TRUE(cat->visible);
        EXPECT_FALSE(clip->isPlaying());
    }
    ClipPtr s;
    runtime::DisplayObject *bird = nullptr, *cat = nullptr;
    Clip* clip = nullptr;
};

TEST_F(BirdRevealTest, TheCatIsHiddenUntilCatFoundAndThenCatchable) {
    EXPECT_FALSE(cat->visible);
    EXPECT_EQ(clip->currentFrame(), 1);
    tapOn(*cat);
    frames(20);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(flow.empty());

    ASSERT_TRUE(tapReachable(*bird));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isPlaying());
    playToCatFound(true);
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat)) << "the shown cat is covered";
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
}

TEST_F(BirdRevealTest, EveryTapOnTheBirdReplaysFromFrame2AndTheCatStaysShownAndArmed) {
    ASSERT_TRUE(tapReachable(*bird));
    frames(30);
    if (tapReachable(*bird)) {
        EXPECT_EQ(clip->currentFrame(), 2) << "a tap during the reveal";
    }
    playToCatFound(true);
    for (int replay = 1; replay <= 2; ++replay) {
        frames(20);  // resting on the cat's frame
        ASSERT_EQ(clip->currentFrame(), 83);
        ASSERT_TRUE(tapReachable(*bird)) << "replay " << replay;
        EXPECT_EQ(clip->currentFrame(), 2) << "replay " << replay;
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_TRUE(cat->visible);
        playToCatFound(false);
    }
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
}

}  // namespace
