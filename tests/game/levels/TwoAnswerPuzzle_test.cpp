#include "game/levels/TwoAnswerPuzzle.h"

#include "game/levels/clips/WrongAnswerClip.h"
#include "support/PuzzleFixture.h"

namespace {

using lurkpaw::AfterCat;
using lurkpaw::CatPuzzleDef;
using Clip = runtime::MovieClip;

class TwoAnswerPuzzleTest : public testsupport::PuzzleFixture,
                            public ::testing::WithParamInterface<CatPuzzleDef> {
protected:
    void SetUp() override {
        s = showDrawn(GetParam().id);
        if (!s) GTEST_SKIP() << GetParam().id << " is not drawn";
    }
    // The question as it stands: frame 1, at rest, both answers there to be tapped.
    void expectQuestion() {
        EXPECT_EQ(s->currentFrame(), 1);
        EXPECT_FALSE(s->isPlaying());
        for (const char* a : {"falseBtn", "trueBtn"}) {
            auto* b = s->getChildByName(a);
            EXPECT_TRUE(b && reachablePoint(*b)) << a << " cannot be tapped";
        }
    }
    // The wrong-answer clip the drawing places, as its table gives it.
    const lurkpaw::WrongAnswerClipDef* wrongDef(const Clip& c) {
        for (auto& d : lurkpaw::WrongAnswerClip::table())
            if (c.className() == d.id) return &d;
        return nullptr;
    }
    std::shared_ptr<Clip> s;
};

// A wrong answer costs its tap and plays its clip (no answer counts meanwhile); the clip's
// "reset" brings the question back with live answers, and a second wrong answer plays it again
// from its start. The cat never shows.
TEST_P(TwoAnswerPuzzleTest, AWrongAnswerCostsItsTapAndItsTimeThenTheQuestionComesBack) {
    EXPECT_EQ(s->totalFrames(), 3);
    frames(10);
    expectQuestion();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("wrong answer " + std::to_string(round));
        auto* right = part(s, "trueBtn");
        runtime::Rect rightAt = right->getBounds(nullptr);
        double before = clicks();
        ASSERT_TRUE(tapReachable(*part(s, "falseBtn")));
        EXPECT_EQ(clicks(), before - 1);
        EXPECT_EQ(s->currentFrame(), 2);
        EXPECT_FALSE(s->isPlaying());
        auto* wrong = part<Clip>(s, "movFrame2");
        ASSERT_TRUE(wrong);
        const auto* def = wrongDef(*wrong);
        ASSERT_TRUE(def) << wrong->className() << " is no wrong-answer clip";
        EXPECT_EQ(wrong->currentFrame(), 1) << "from its start";
        EXPECT_EQ(s->getChildByName("falseBtn"), nullptr);
        EXPECT_EQ(s->getChildByName("trueBtn"), nullptr);

        // Where the right answer was: nothing while the wrong one plays.
        frames(2);
        tap(rightAt.x + rightAt.width / 2, rightAt.y + rightAt.height / 2);
        EXPECT_EQ(s->currentFrame(), 2);

        // The animation, then the pause at its last frame: the question is back after both.
        double ms = (def->lastFrame - 1) * rt().frameMs() + def->resetMs;
        advance(ms - 3 * rt().frameMs());
        EXPECT_EQ(s->currentFrame(), 2) << "back before the wrong answer has played out";
        advance(2 * rt().frameMs());
        expectQuestion();
    }
    EXPECT_TRUE(flow.empty());
}

// The right answer shows the cat on frame 3; the cat, plainly on show, ends the level: the next
// level, or for the last level of the game the end screen, where taps are no longer charged.
TEST_P(TwoAnswerPuzzleTest, TheRightAnswerShowsTheCatAndTheCatEndsTheLevel) {
    double before = clicks();
    ASSERT_TRUE(tapReachable(*part(s, "trueBtn")));
    EXPECT_EQ(clicks(), before - 1);
    EXPECT_EQ(s->currentFrame(), 3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->getChildByName("falseBtn"), nullptr);
    auto* found = part<Clip>(s, "movFrame3");
    ASSERT_TRUE(found);
    ASSERT_TRUE(stepUntil([&] { return !found->isPlaying(); }, 100));
    frames(40);
    EXPECT_EQ(s->currentFrame(), 3);
    EXPECT_TRUE(flow.empty());

    auto* cat = part(s, "movFrame3.catBtn");
    ASSERT_TRUE(cat);
    expectPlainlyShown(*cat);
    before = clicks();
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, endedBy(GetParam().after));
    EXPECT_EQ(s->numChildren(), 0);
    if (GetParam().after == AfterCat::EndOfGame) {
        EXPECT_EQ(clicks(), before) << "the tap that ends the game is not charged";
        EXPECT_EQ(screenClass(), "EndScreen");
    } else {
        EXPECT_EQ(clicks(), before - 1);
    }
}

// CatPuzzle04's cat is a cat clip that says "catClicked"; the others' is a button in movFrame3.
TEST_P(TwoAnswerPuzzleTest, TheCatIsTheKindTheTableSays) {
    ASSERT_TRUE(tapReachable(*part(s, "trueBtn")));
    auto* found = part<Clip>(s, "movFrame3");
    ASSERT_TRUE(found);
    bool catClip = found->className().rfind("cutTheRope", 0) == 0;
    EXPECT_EQ(catClip, GetParam().cat == CatPuzzleDef::Cat::Clip) << found->className();
}

INSTANTIATE_TEST_SUITE_P(Members, TwoAnswerPuzzleTest,
                         ::testing::ValuesIn(lurkpaw::CatPuzzle::of(CatPuzzleDef::Family::TwoAnswers)),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
