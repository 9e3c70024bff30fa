#include "runtime/display/SimpleButton.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/RuntimeFixture.h"

// CatButton draws a 20 x 20 dot when up and the 60 x 40 box when down; HitButton draws the dot
// but takes taps on the box of its hit state.

namespace runtime {
namespace {

struct ButtonHit {
    const char* symbol;
    double lx, ly;
    bool hits;
};

void PrintTo(const ButtonHit& c, std::ostream* os) {
    *os << c.symbol << " at " << c.lx << ", " << c.ly;
}

class ButtonHitArea : public testsupport::RuntimeFixture, public testing::WithParamInterface<ButtonHit> {};

TEST_P(ButtonHitArea, IsTheHitStateOrElseTheUpPixels) {
    auto button = library().create(GetParam().symbol);
    button->x = 200;
    button->y = 100;
    stage().addChild(button);
    Point p = testsupport::onStage(*button, GetParam().lx, GetParam().ly);
    EXPECT_EQ(stage().hitTarget(p) == button.get(), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Fixture, ButtonHitArea,
                         testing::Values(ButtonHit{"CatButton", 10, 10, true},
                                         ButtonHit{"CatButton", 45, 30, false},  // only the down art is there
                                         ButtonHit{"CatButton", 1, 1, false},    // the dot's empty corner
                                         ButtonHit{"HitButton", 10, 10, true},
                                         ButtonHit{"HitButton", 45, 30, true},  // undrawn, but in the hit box
                                         ButtonHit{"HitButton", 0.5, 0.5,
                                                   false}));  // past its rounded corner

using SimpleButtonTest = testsupport::RuntimeFixture;

TEST_F(SimpleButtonTest, ShowsItsDownArtWhileAPressOnItIsHeldOverIt) {
    auto button = library().create("CatButton");
    button->x = 400;
    button->y = 200;
    stage().addChild(button);
    // A point the box covers and the dot does not; blue is the box's fill.
    auto blueAt = [&] {
        Image img = platform.draw(rt(), 1);
        const std::uint8_t* px = &img.pixels[(static_cast<size_t>(230) * img.width + 440) * 4];
        return px[0] == 0x2f && px[1] == 0x8f && px[2] == 0xd8;
    };
    EXPECT_FALSE(blueAt());
    rt().pointerDown(410, 210);
    EXPECT_TRUE(blueAt());
    rt().pointerMove(700, 400);
    EXPECT_FALSE(blueAt());
    rt().pointerMove(410, 212);
    EXPECT_TRUE(blueAt());
    rt().pointerUp(410, 212);
    EXPECT_FALSE(blueAt());
}

}  // namespace
}  // namespace runtime
