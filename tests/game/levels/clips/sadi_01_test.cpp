#include "game/levels/clips/sadi_01.h"

#include "support/SceneFixture.h"

namespace {

using lurkpaw::sadi_01;
using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;

// The sarees of Level3: each cloth can be pulled straight down within its rectangle, and falls
// once it is pulled to y=420 in its saree's space.
class SareeTest : public testsupport::SceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        s = showDrawn("Level3");
        if (!s) GTEST_SKIP() << "Level3 is not drawn";
        saree = part<sadi_01>(s, GetParam());
        ASSERT_TRUE(saree);
        cloth = part(s, std::string(GetParam()) + ".the_saadi");
        ASSERT_TRUE(cloth);
        home = {cloth->x, cloth->y};
        auto at = reachablePoint(*cloth);
        ASSERT_TRUE(at);
        grip = *at;
    }
    void press(runtime::Point p) { rt().pointerDown(p.x, p.y); }
    void move(runtime::Point p) { rt().pointerMove(p.x, p.y); }
    void release(runtime::Point p) { rt().pointerUp(p.x, p.y); }
    runtime::Point by(double dx, double dy) const { return {grip.x + dx, grip.y + dy}; }
    bool hangs() { return saree->currentFrame() == 1 && saree->getChildByName("the_saadi") == cloth; }

    ClipPtr s;
    sadi_01* saree = nullptr;
    runtime::DisplayObject* cloth = nullptr;
    runtime::Point home, grip;
};

TEST_P(SareeTest, HangsHighEnoughToFallAndStopsOnFrame1) {
    EXPECT_GE(home.y, sadi_01::kFallY - sadi_01::kDragDepth) << "a saree hung this high can never fall";
    frames(60);
    EXPECT_TRUE(hangs());
    EXPECT_FALSE(saree->isPlaying());
}

// Whatever the finger does, the cloth keeps its x and stays between where it hangs and 310 below.
TEST_P(SareeTest, TheDragMovesTheClothOnlyDownWithinItsRectangle) {
    press(grip);
    move(by(25, 30));
    EXPECT_EQ(cloth->x, home.x);
    EXPECT_EQ(cloth->y, home.y + 30);
    move(by(-25, -60));  // above where it hangs
    EXPECT_EQ(cloth->x, home.x);
    EXPECT_EQ(cloth->y, home.y);
    move(by(10, 20));
    EXPECT_EQ(cloth->y, home.y + 20) << "the drag let go of the cloth at the top of its rectangle";
    move(by(0, 900));  // far off the bottom of the stage in one go
    EXPECT_EQ(cloth->x, home.x);
    EXPECT_EQ(cloth->y, home.y + sadi_01::kDragDepth);
    release(by(0, 900));
}

TEST_P(SareeTest, DroppedShortOf420ItStaysWhereItWasLeftAndCanBePulledAgain) {
    double shortBy = sadi_01::kFallY - home.y;
    drag(grip, by(0, shortBy - 40));
    frames(60);
    EXPECT_TRUE(hangs());
    EXPECT_EQ(cloth->y, home.y + shortBy - 40);
    // Pulled again from where it now is, it still stops short, and follows the second drag.
    drag(by(0, shortBy - 40), by(0, shortBy - 10));
    frames(60);
    EXPECT_TRUE(hangs());
    EXPECT_EQ(cloth->y, sadi_01::kFallY - 10);
    EXPECT_TRUE(flow.empty());
}

TEST_P(SareeTest, PulledTo420ItFallsFromWhereItWasAndIsGoneForGood) {
    double toFall = sadi_01::kFallY - home.y;
    press(grip);
    for (int i = 1; i <= 10; ++i) {
        move(by(0, toFall * i / 10));
        if (i < 10) {
            frames(1);
            ASSERT_TRUE(hangs()) << "fell at y=" << cloth->y;
        }
    }
    EXPECT_EQ(cloth->y, sadi_01::kFallY);
    frames(1);
    EXPECT_EQ(saree->currentFrame(), 2);
    EXPECT_TRUE(saree->isPlaying());
    auto* fall = saree->getChildByName("fall");
    ASSERT_TRUE(fall);
    EXPECT_EQ(fall->x, home.x);
    EXPECT_EQ(fall->y, sadi_01::kFallY) << "the falling cloth jumped";
    EXPECT_FALSE(saree->getChildByName("the_saadi"));
    // The finger is still down: moving it drags nothing any more.
    move(by(0, toFall + 40));
    EXPECT_EQ(fall->y, sadi_01::kFallY);
    release(by(0, toFall + 40));
    ASSERT_TRUE(stepUntil([&] { return !saree->isPlaying(); }, 60));
    EXPECT_EQ(saree->currentFrame(), 29);
    frames(60);
    EXPECT_EQ(saree->currentFrame(), 29);
    EXPECT_FALSE(saree->hasEventListener(runtime::Event::ENTER_FRAME));
    // Nothing of the saree takes the finger where it hung.
    drag(grip, by(0, toFall));
    frames(40);
    EXPECT_EQ(saree->currentFrame(), 29);
}

// The pointer leaving the cloth ends the drag, even with the finger still down.
TEST_P(SareeTest, ThePointerLeavingTheClothEndsTheDrag) {
    runtime::Rect b = cloth->getBounds(nullptr);
    press(grip);
    move(by(0, 40));
    ASSERT_EQ(cloth->y, home.y + 40);
    move({b.x + b.width + 60, grip.y + 40});  // sideways off the cloth
    EXPECT_EQ(cloth->y, home.y + 40);
    move(by(0, 60));  // back over it, still pressed
    move(by(0, 200));
    EXPECT_EQ(cloth->y, home.y + 40) << "the drag went on after the pointer had left";
    release(by(0, 200));
    frames(40);
    EXPECT_TRUE(hangs());
    // And off the top of the stage, from a fresh grip.
    press(by(0, 40));
    move(by(0, 50));
    ASSERT_EQ(cloth->y, home.y + 50);
    move({grip.x, -40});
    EXPECT_GE(cloth->y, home.y);
    double left = cloth->y;
    move(by(0, 120));
    EXPECT_EQ(cloth->y, left);
    release(by(0, 120));
}

// A saree pulled away is a tap on nothing: it neither finds the cat nor costs a tap.
TEST_P(SareeTest, APullIsNoTap) {
    double before = game().clickCount;
    drag(grip, by(0, 60));
    EXPECT_EQ(game().clickCount, before);
    EXPECT_TRUE(flow.empty());
}

INSTANTIATE_TEST_SUITE_P(Level3, SareeTest, ::testing::Values("sadi1", "sadi2", "sadi3"),
                         [](const auto& info) { return std::string(info.param); });

// Falling, a saree uncovers the niche behind it; the cat's niche then lets the cat be tapped.
using SareeShopTest = testsupport::SceneFixture;

TEST_F(SareeShopTest, TheCatCanBeTappedOnlyOnceItsSareeHasFallen) {
    auto s = showDrawn("Level3");
    if (!s) GTEST_SKIP() << "Level3 is not drawn";
    auto* kitty = part<Clip>(s, "kitty");
    ASSERT_TRUE(kitty);
    const std::string hiding = "sadi" + std::to_string(kitty->currentFrame());
    EXPECT_FALSE(reachablePoint(*kitty)) << "the cat shows before any saree is pulled";
    for (auto* name : {"sadi1", "sadi2", "sadi3"}) {
        if (hiding == name) continue;
        auto* cloth = part(s, std::string(name) + ".the_saadi");
        ASSERT_TRUE(cloth);
        auto at = reachablePoint(*cloth);
        ASSERT_TRUE(at);
        drag(*at, {at->x, at->y + 150});
        frames(40);
        EXPECT_FALSE(reachablePoint(*kitty)) << "the cat shows behind " << name;
    }
    auto* cloth = part(s, hiding + ".the_saadi");
    auto at = reachablePoint(*cloth);
    ASSERT_TRUE(at);
    drag(*at, {at->x, at->y + 150});
    frames(40);
    auto where = reachablePoint(*kitty);
    ASSERT_TRUE(where) << "the fallen saree still covers the cat";
    EXPECT_TRUE(flow.empty());
    tap(where->x, where->y);
    EXPECT_EQ(flow, kEnded);
}

}  // namespace
