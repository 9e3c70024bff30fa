/*
 * Puts the clip of each cat clip table row straight on the stage and counts its "catClicked"
 * events over two taps, one during play and one at rest on the last frame.
 */
#include "game/levels/clips/CatClip.h"

#include "support/SceneFixture.h"

namespace {

using lurkpaw::CatClipDef;

class CatClipTest : public testsupport::SceneFixture, public ::testing::WithParamInterface<CatClipDef> {};

// Its cat counts from the first frame, every tap tells, and the clip stays on its last frame.
TEST_P(CatClipTest, EveryTapOnItsCatSaysCatClickedFromTheStartAndItStaysOnItsLastFrame) {
    auto& def = GetParam();
    start();
    auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(rt().library().create(def.id));
    ASSERT_TRUE(dynamic_cast<lurkpaw::CatClip*>(clip.get())) << def.id << " is not bound";
    EXPECT_EQ(clip->totalFrames(), def.lastFrame);
    int clicked = 0;
    clip->addListener("catClicked", [&](runtime::Event&) { ++clicked; });
    rt().stage().addChild(clip);
    auto* cat = clip->getChildByName("catBtn");
    ASSERT_TRUE(cat);

    frames(1);
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(clicked, 1);
    EXPECT_LT(clip->currentFrame(), def.lastFrame);
    // Playing one frame per step takes at most lastFrame - 1 steps, so the limit leaves a little
    // slack.
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == def.lastFrame; }, def.lastFrame + 1));
    frames(40);
    EXPECT_EQ(clip->currentFrame(), def.lastFrame);
    EXPECT_FALSE(clip->isPlaying());
    // Checked before the next tap, which would otherwise go through a stale pointer if the
    // timeline had replaced the button.
    ASSERT_EQ(clip->getChildByName("catBtn"), cat) << "one cat from the first frame to the last";
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(clicked, 2);
}

// Row ids become test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Clips, CatClipTest, ::testing::ValuesIn(lurkpaw::CatClip::table()),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
