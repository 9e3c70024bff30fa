#include "game/levels/OrderPuzzle.h"

#include "support/PuzzleFixture.h"

namespace {

using lurkpaw::CatPuzzleDef;
using lurkpaw::OrderPuzzle;
using Clip = runtime::MovieClip;

class OrderPuzzleTest : public testsupport::PuzzleFixture,
                        public ::testing::WithParamInterface<CatPuzzleDef> {
protected:
    void SetUp() override {
        s = showDrawn(GetParam().id);
        if (!s) GTEST_SKIP() << GetParam().id << " is not drawn";
        puzzle = dynamic_cast<OrderPuzzle*>(s.get());
        box = part<Clip>(s, "movFrame1");
        cart = part<Clip>(s, "movFrame2");
        ASSERT_TRUE(puzzle && box && cart);
    }
    bool stoppedOn(const Clip& c, int frame) { return c.currentFrame() == frame && !c.isPlaying(); }
    // The box taken out of order: its wrong answer, until its "reset" puts it back on frame 1.
    void openTooSoon() {
        double before = clicks();
        ASSERT_TRUE(tapReachable(*part(s, "movFrame1.boxBtn")));
        EXPECT_EQ(clicks(), before - 1);
        EXPECT_TRUE(stoppedOn(*box, 2));
        auto* wrong = part<Clip>(s, "movFrame1.boxFrame2");
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->currentFrame(), 1) << "from its start";
        EXPECT_EQ(box->getChildByName("boxBtn"), nullptr);
        ASSERT_TRUE(stepUntil([&] { return box->currentFrame() == 1; }, 200));
        EXPECT_FALSE(box->isPlaying());
        EXPECT_EQ(box->getChildByName("boxFrame3"), nullptr);
    }
    std::shared_ptr<Clip> s;
    OrderPuzzle* puzzle = nullptr;
    Clip *box = nullptr, *cart = nullptr;
};

// The box before the cart: the wrong answer and back, as often as it is tried; the cat never
// shows.
TEST_P(OrderPuzzleTest, TheBoxRefusesToOpenWhileTheCartIsInTheWay) {
    EXPECT_TRUE(stoppedOn(*box, 1));
    EXPECT_TRUE(stoppedOn(*cart, 1));
    for (int i = 0; i < 2; ++i) openTooSoon();
    EXPECT_FALSE(puzzle->cartMoved());
    EXPECT_TRUE(flow.empty());
}

// The cart moved first (and again: the ball stays live), then the box: the cat shows, plainly,
// and the cart no longer moves, so it never rolls back over the cat; the cat ends the level.
TEST_P(OrderPuzzleTest, TheCartFirstThenTheBoxShowsTheCat) {
    auto* ball = part(s, "movFrame2.ballBtn");
    ASSERT_TRUE(tapReachable(*ball));
    EXPECT_TRUE(puzzle->cartMoved());
    EXPECT_EQ(cart->currentFrame(), 2);
    EXPECT_TRUE(cart->isPlaying());
    ASSERT_TRUE(stepUntil([&] { return stoppedOn(*cart, cart->totalFrames()); }, 60));
    ASSERT_EQ(cart->getChildByName("ballBtn"), ball) << "one ball all along";
    ASSERT_TRUE(tapReachable(*ball));
    EXPECT_EQ(cart->currentFrame(), 2) << "a second tap rolls it away again";
    ASSERT_TRUE(stepUntil([&] { return stoppedOn(*cart, cart->totalFrames()); }, 60));

    ASSERT_TRUE(tapReachable(*part(s, "movFrame1.boxBtn")));
    EXPECT_TRUE(stoppedOn(*box, 3));
    auto* open = part<Clip>(s, "movFrame1.boxFrame3");
    ASSERT_TRUE(open);
    ASSERT_TRUE(stepUntil([&] { return !open->isPlaying(); }, 60));
    auto* cat = part(s, "movFrame1.boxFrame3.catBtn");
    ASSERT_TRUE(cat);
    expectPlainlyShown(*cat);

    ASSERT_TRUE(tapReachable(*ball));
    EXPECT_TRUE(stoppedOn(*cart, cart->totalFrames())) << "the cart rolls over the shown cat";
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, endedBy(GetParam().after));
    EXPECT_EQ(s->numChildren(), 0);
}

// The cart moved while the box plays its wrong answer counts once the box is back.
TEST_P(OrderPuzzleTest, TheCartMovedDuringTheWrongAnswerCountsAfterTheReset) {
    ASSERT_TRUE(tapReachable(*part(s, "movFrame1.boxBtn")));
    ASSERT_TRUE(stoppedOn(*box, 2));
    ASSERT_TRUE(tapReachable(*part(s, "movFrame2.ballBtn")));
    ASSERT_TRUE(stepUntil([&] { return box->currentFrame() == 1; }, 200));
    ASSERT_TRUE(tapReachable(*part(s, "movFrame1.boxBtn")));
    EXPECT_TRUE(stoppedOn(*box, 3));
}

// The trolley is one thing to the finger: a tap on a wheel or on the wagon rolls it as the
// ball's does, where it stands and again once it has rolled away.
TEST_P(OrderPuzzleTest, TheWholeTrolleyTakesTheBallsTap) {
    double before = clicks();
    tap(274, 388);  // the back wheel
    EXPECT_EQ(clicks(), before - 1);
    EXPECT_TRUE(puzzle->cartMoved());
    EXPECT_EQ(cart->currentFrame(), 2);
    ASSERT_TRUE(stepUntil([&] { return stoppedOn(*cart, cart->totalFrames()); }, 60));
    tap(330 + 330, 372);  // the wagon's side, where it rolled to
    EXPECT_EQ(cart->currentFrame(), 2) << "rolling again";
    EXPECT_TRUE(stoppedOn(*box, 1)) << "the crate behind took nothing";
}

INSTANTIATE_TEST_SUITE_P(Members, OrderPuzzleTest,
                         ::testing::ValuesIn(lurkpaw::CatPuzzle::of(CatPuzzleDef::Family::Order)),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
