/*
 * Sends the tutorial scene straight to frame 7, takes the fan clip found there and checks that it
 * plays to frame 102 and still rests there 40 frames later.
 */
#include "game/levels/clips/tut_FanSidePaperFall.h"

#include "support/LevelFixture.h"

namespace {

using Clip = runtime::MovieClip;

class FanSidePaperFallTest : public testsupport::LevelFixture {};

TEST_F(FanSidePaperFallTest, ThePaperFallStopsOnItsLastFrame) {
    playLevels({"Tutorial_04"});
    auto s = scene();
    s->gotoAndStop(7);
    auto* fan = s->getChildByName<Clip>("fan");
    ASSERT_TRUE(dynamic_cast<lurkpaw::tut_FanSidePaperFall*>(fan));
    ASSERT_TRUE(stepUntil([&] { return fan->currentFrame() == 102; }, 120));
    frames(40);
    EXPECT_EQ(fan->currentFrame(), 102);
    EXPECT_FALSE(fan->isPlaying());
}

}  // namespace
