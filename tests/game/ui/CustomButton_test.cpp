/*
 * Checks how an arrow button treats a tap during a running level, where a tap that gets past it
 * would cost the player. An enabled arrow turns the tap into its own event and stops it; a
 * disabled one stays silent and lets it through. The fixture counts both kinds of event, so each
 * test can tell which way the tap went.
 */
#include "game/ui/CustomButton.h"

#include "game/app/GameSingleton.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::CustomButton;
using testsupport::FixtureScene;

class CustomButtonTest : public testsupport::GameFixture {
protected:
    // An arrow of the real art on top of everything, while a level is being played.
    void showArrow() {
        boot(FixtureScene::bindToShippedLevels);
        advance(5100);
        game().startFromEpisode(0);
        arrow = std::dynamic_pointer_cast<CustomButton>(rt().library().create("MenuArrowRight"));
        ASSERT_TRUE(arrow);
        arrow->x = 600;
        arrow->y = 100;
        rt().stage().addChild(arrow);
        arrow->addListener(CustomButton::CUSTOM_CLICK, [this](runtime::Event&) { ++customClicks; });
        // Counts the taps that travel on from the arrow to the stage.
        rt().stage().addListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) { ++stageTaps; });
    }
    std::shared_ptr<CustomButton> arrow;
    int customClicks = 0;
    int stageTaps = 0;
};

TEST_F(CustomButtonTest, AnEnabledArrowSaysCustomClickAndTheTapGoesNoFurther) {
    showArrow();
    EXPECT_TRUE(arrow->enableButton()) << "enabled on construction";
    EXPECT_EQ(arrow->currentFrame(), 2);
    ASSERT_TRUE(tapReachable(*arrow));
    EXPECT_EQ(customClicks, 1);
    EXPECT_EQ(stageTaps, 0) << "no stage listener sees the tap";
    // 51 is the first episode's full budget, so nothing was charged.
    EXPECT_EQ(game().clickCount, 51) << "the shell's charging handler does not see it either";
    EXPECT_EQ(FixtureScene::log().size(), 0u);
}

TEST_F(CustomButtonTest, ADisabledArrowShowsFrameOneAndSaysNothing) {
    showArrow();
    arrow->setEnableButton(false);
    EXPECT_FALSE(arrow->enableButton());
    EXPECT_EQ(arrow->currentFrame(), 1);
    ASSERT_TRUE(tapReachable(*arrow));
    EXPECT_EQ(customClicks, 0);
    EXPECT_EQ(stageTaps, 1) << "a disabled arrow no longer stops the tap";

    arrow->setEnableButton(true);
    arrow->setEnableButton(true);  // the same handler once
    ASSERT_TRUE(tapReachable(*arrow));
    // Had the second call added the handler again, this would be 2.
    EXPECT_EQ(customClicks, 1);
}

}  // namespace
