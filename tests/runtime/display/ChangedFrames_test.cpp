#include "runtime/display/ChangedFrames.h"

#include "support/CountingRenderer.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using testsupport::CountingRenderer;

class ChangedFramesTest : public testsupport::RuntimeFixture {};

TEST_F(ChangedFramesTest, AStillPictureIsDrawnOnceAndTheFirstChangeIsDrawnAtOnce) {
    auto main = showMain();
    CountingRenderer r;
    ChangedFrames frames;
    EXPECT_TRUE(frames.render(rt(), r));
    ASSERT_EQ(r.frames, 1);
    ASSERT_GT(r.quads, 0) << "the fixture's Main draws something";
    for (int i = 0; i < 20; ++i) {
        rt().advance(rt().frameMs());
        EXPECT_FALSE(frames.render(rt(), r)) << "step " << i;
    }
    EXPECT_EQ(r.frames, 1);
    main->x += 1;  // any change of what is drawn
    EXPECT_TRUE(frames.render(rt(), r));
    EXPECT_EQ(r.frames, 2);
    EXPECT_FALSE(frames.render(rt(), r));
    EXPECT_TRUE(frames.render(rt(), r, true)) << "a resized window is drawn whatever it holds";
    main->visible = false;
    EXPECT_TRUE(frames.render(rt(), r)) << "hiding is a change too";
}

// A playing clip changes the picture as it moves from frame to frame.
TEST_F(ChangedFramesTest, ATimelineThatMovesIsDrawnEveryTimeItShowsSomethingNew) {
    auto door = clip("Door");
    stage().addChild(door);
    door->play();
    CountingRenderer r;
    ChangedFrames frames;
    int drawn = 0;
    for (int i = 0; i < 12; ++i) {
        rt().advance(rt().frameMs());
        drawn += frames.render(rt(), r);
    }
    EXPECT_GT(drawn, 1);
}

}  // namespace
}  // namespace runtime
