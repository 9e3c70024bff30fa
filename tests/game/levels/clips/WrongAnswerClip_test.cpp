/*
 * Puts every definition in the clip table through the same two tests: create the clip by its id,
 * place it on the stage, let it play to its last frame and see whether and when "reset" comes.
 * Creating it through the library also checks that the id is bound to the class.
 */
#include "game/levels/clips/WrongAnswerClip.h"

#include "support/SceneFixture.h"

namespace {

using lurkpaw::WrongAnswerClipDef;

class WrongAnswerClipTest : public testsupport::SceneFixture,
                            public ::testing::WithParamInterface<WrongAnswerClipDef> {
protected:
    // The clip on the stage, counting its "reset"s.
    std::shared_ptr<runtime::MovieClip> place() {
        start();
        auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(rt().library().create(GetParam().id));
        if (!clip) return nullptr;
        clip->addListener("reset", [this](runtime::Event&) { ++resets; });
        rt().stage().addChild(clip);
        return clip;
    }
    bool restsOnLast(const runtime::MovieClip& c) {
        return c.currentFrame() == GetParam().lastFrame && !c.isPlaying();
    }
    int resets = 0;
};

TEST_P(WrongAnswerClipTest, PlaysOnceRestsOnItsLastFrameAndSaysResetOnceItsTimeIsUp) {
    auto& def = GetParam();
    auto clip = place();
    ASSERT_TRUE(dynamic_cast<lurkpaw::WrongAnswerClip*>(clip.get())) << def.id << " is not bound";
    EXPECT_EQ(clip->totalFrames(), def.lastFrame);
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == def.lastFrame; }, def.lastFrame + 1));
    EXPECT_FALSE(clip->isPlaying());
    // The wait is measured from the arrival on the last frame. One frame short of resetMs must be
    // silent; two more frames end one frame past it, where the single reset must have come.
    advance(def.resetMs - rt().frameMs());
    EXPECT_EQ(resets, 0) << "too early";
    EXPECT_TRUE(restsOnLast(*clip));
    advance(2 * rt().frameMs());
    EXPECT_EQ(resets, 1);
    advance(3000);
    EXPECT_EQ(resets, 1) << "one reset only";
    EXPECT_TRUE(restsOnLast(*clip));
}

// A clip taken off the display before its timer fires (the player left the level) says nothing.
TEST_P(WrongAnswerClipTest, GoneBeforeItsTimeItSaysNothing) {
    auto clip = place();
    ASSERT_TRUE(clip);
    ASSERT_TRUE(stepUntil([&] { return restsOnLast(*clip); }, GetParam().lastFrame + 1));
    rt().stage().removeChild(clip.get());
    advance(GetParam().resetMs + 500);
    EXPECT_EQ(resets, 0);
}

// The id becomes the test's name, so ids must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Clips, WrongAnswerClipTest, ::testing::ValuesIn(lurkpaw::WrongAnswerClip::table()),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
