#include "game/levels/PiecePuzzle.h"

#include "support/PuzzleFixture.h"

namespace {

using lurkpaw::CatPuzzleDef;
using Clip = runtime::MovieClip;

class PiecePuzzleTest : public testsupport::PuzzleFixture,
                        public ::testing::WithParamInterface<CatPuzzleDef> {
protected:
    void SetUp() override {
        s = showDrawn(GetParam().id);
        if (!s) GTEST_SKIP() << GetParam().id << " is not drawn";
        piece = part(s, "puzzlePiece");
        cat = part(s, "catBtn");
        ASSERT_TRUE(piece && cat);
    }
    std::shared_ptr<Clip> s;
    runtime::DisplayObject *piece = nullptr, *cat = nullptr;
};

// The piece lies over the cat: a tap plays it off from frame 2 to the last frame, where the
// scene stays; the piece is let go, and the uncovered cat ends the level.
TEST_P(PiecePuzzleTest, ThePieceMovesOffOnceAndUncoversTheCat) {
    const int last = GetParam().lastFrame;
    EXPECT_EQ(s->totalFrames(), last);
    frames(20);
    EXPECT_EQ(s->currentFrame(), 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(reachablePoint(*cat)) << "the cat shows before the piece has moved";

    double before = clicks();
    ASSERT_TRUE(tapReachable(*piece));
    EXPECT_EQ(clicks(), before - 1);
    EXPECT_EQ(s->currentFrame(), 2);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(stepUntil([&] { return s->currentFrame() == last; }, last + 1));
    frames(40);
    EXPECT_EQ(s->currentFrame(), last);
    EXPECT_FALSE(s->isPlaying());

    if (tapReachable(*piece)) {
        EXPECT_EQ(s->currentFrame(), last) << "the piece moves once";
    }
    EXPECT_EQ(s->getChildByName("catBtn"), cat) << "one cat from the first frame to the last";
    expectPlainlyShown(*cat);
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, endedBy(GetParam().after));
    EXPECT_EQ(s->numChildren(), 0);
}

// The cat's button is live from the start; only the piece over it keeps a tap off it.
TEST_P(PiecePuzzleTest, TheCatsButtonIsLiveBeforeThePieceMoves) {
    runtime::MouseEvent e(runtime::MouseEvent::CLICK, 0, 0, false);
    cat->dispatchEvent(e);
    EXPECT_EQ(flow, endedBy(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Members, PiecePuzzleTest,
                         ::testing::ValuesIn(lurkpaw::CatPuzzle::of(CatPuzzleDef::Family::Piece)),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
