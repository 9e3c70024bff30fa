#include "game/levels/RopePuzzle.h"

#include "support/PuzzleFixture.h"

namespace {

using lurkpaw::CatPuzzleDef;
using Clip = runtime::MovieClip;

class RopePuzzleTest : public testsupport::PuzzleFixture, public ::testing::WithParamInterface<CatPuzzleDef> {
protected:
    void SetUp() override {
        s = showDrawn(GetParam().id);
        if (!s) GTEST_SKIP() << GetParam().id << " is not drawn";
    }
    std::shared_ptr<Clip> s;
};

// The first tap anywhere, far from the rope, cuts it: frame 2 and its cat clip; later taps
// change nothing, and the cat clip's cat ends the level.
TEST_P(RopePuzzleTest, TheFirstTapAnywhereCutsTheRopeAndTheCatClipsCatEndsTheLevel) {
    EXPECT_EQ(s->totalFrames(), 2);
    frames(20);
    EXPECT_EQ(s->currentFrame(), 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->getChildByName("movie2"), nullptr);

    tap(760, 300);  // the lawn at the edge of the garden
    EXPECT_EQ(s->currentFrame(), 2);
    EXPECT_FALSE(s->isPlaying());
    auto* cut = part<Clip>(s, "movie2");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->className(), "cutTheRope2c");
    EXPECT_TRUE(flow.empty()) << "the cutting tap does not find the cat";

    tap(40, 440);
    frames(5);
    EXPECT_EQ(s->currentFrame(), 2);
    EXPECT_EQ(s->getChildByName("movie2"), cut) << "a second tap cuts nothing more";

    ASSERT_TRUE(stepUntil([&] { return !cut->isPlaying(); }, 100));
    auto* cat = part(s, "movie2.catBtn");
    ASSERT_TRUE(cat);
    expectPlainlyShown(*cat);
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, endedBy(GetParam().after));
    EXPECT_EQ(s->numChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(Members, RopePuzzleTest,
                         ::testing::ValuesIn(lurkpaw::CatPuzzle::of(CatPuzzleDef::Family::Rope)),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
