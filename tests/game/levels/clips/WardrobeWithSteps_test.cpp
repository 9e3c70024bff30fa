#include "game/levels/clips/WardrobeWithSteps.h"

#include "game/core/InteractiveObject.h"
#include "support/LevelFixture.h"

namespace {

using lurkpaw::InteractiveObject;
using lurkpaw::WardrobeWithSteps;
using Clip = runtime::MovieClip;

class WardrobeWithStepsTest : public testsupport::LevelFixture {
protected:
    // Opens the almirah that holds the cat in BedroomMumbai3 and returns its cat animation.
    WardrobeWithSteps* openWardrobe() {
        playLevels({"BedroomMumbai3", "Backyard1"});
        level_ = scene();
        spot_ = part<InteractiveObject>(level_, "wardrobe");
        if (!spot_ || !spot_->showCat || !tapReachable(*spot_) || spot_->currentFrame() != 3) return nullptr;
        return dynamic_cast<WardrobeWithSteps*>(spot_->iObj());
    }
    // A tap on the clip away from the cat: on the clothes, or anywhere else on it.
    bool tapBesideTheCat(Clip& clip) {
        auto* cat = clip.getChildByName("catBtn");
        auto* clothes = clip.getChildByName("clothBtn");
        auto at = clothes ? reachablePoint(*clothes, cat) : std::nullopt;
        if (!at) at = reachablePoint(clip, cat);
        if (at) tap(at->x, at->y);
        return at.has_value();
    }
    bool stoppedOn(Clip& c, int frame) { return c.currentFrame() == frame && !c.isPlaying(); }

    std::shared_ptr<Clip> level_;
    InteractiveObject* spot_ = nullptr;
};

// It waits on frame 18 for one tap anywhere on it (a tap before that is not heard), plays on to
// frame 76 and stays there; further taps do nothing, and the cat is on show throughout.
TEST_F(WardrobeWithStepsTest, WaitsOn18ForOneTapThenStaysOn76WithTheCatOnShow) {
    WardrobeWithSteps* wardrobe = openWardrobe();
    ASSERT_TRUE(wardrobe);
    auto* cat = wardrobe->getChildByName("catBtn");
    ASSERT_TRUE(cat);
    ASSERT_TRUE(wardrobe->getChildByName("clothBtn"));

    frames(8);
    ASSERT_LT(wardrobe->currentFrame(), 18);
    int before = wardrobe->currentFrame();
    ASSERT_TRUE(tapBesideTheCat(*wardrobe));
    frames(1);
    EXPECT_EQ(wardrobe->currentFrame(), before + 1) << "a tap before frame 18 changes nothing";

    ASSERT_TRUE(stepUntil([&] { return stoppedOn(*wardrobe, 18); }, 30));
    frames(80);
    EXPECT_TRUE(stoppedOn(*wardrobe, 18)) << "it waits for the tap";
    EXPECT_TRUE(reachablePoint(*cat)) << "the cat is tappable while the clip waits";

    ASSERT_TRUE(tapBesideTheCat(*wardrobe));
    EXPECT_TRUE(wardrobe->isPlaying());
    ASSERT_TRUE(stepUntil([&] { return stoppedOn(*wardrobe, 76); }, 80));
    frames(80);
    EXPECT_TRUE(stoppedOn(*wardrobe, 76));

    ASSERT_TRUE(tapBesideTheCat(*wardrobe));
    frames(10);
    EXPECT_TRUE(stoppedOn(*wardrobe, 76)) << "one step only";
    EXPECT_EQ(spot_->currentFrame(), 3);
    EXPECT_EQ(spot_->iObj(), wardrobe);
    ASSERT_EQ(wardrobe->getChildByName("catBtn"), cat) << "the same cat all along";
    EXPECT_EQ(count("MEOW"), 0) << "the clip tells nothing";

    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Backyard1"}));
}

}  // namespace
