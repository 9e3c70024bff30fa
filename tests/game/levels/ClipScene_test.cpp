#include "game/levels/ClipScene.h"

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using TrickTest = testsupport::SceneFixture;

// Level6: the clip loops by itself; its cat counts only while a cat button is placed and armed.

const std::vector<int> kCatSpans = {9, 28, 68, 85, 117, 138, 171, 204};

class LoopingCatTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level6");
        if (!s) GTEST_SKIP() << "Level6 is not drawn";
        clip = part<Clip>(s, "level6");
        ASSERT_TRUE(clip);
    }
    // Taps on a grid of points, those that land in the scene (not on the HUD) and not on `except`.
    void tapAllOverTheScene(const runtime::DisplayObject* except = nullptr) {
        for (double x = 20; x < 800; x += 30)
            for (double y = 20; y < 480; y += 30) {
                bool inScene = false, onExcept = false;
                for (auto* hit = rt().stage().hitTarget({x, y}); hit; hit = hit->parent()) {
                    inScene |= hit == s.get();
                    onExcept |= hit == except;
                }
                if (inScene && !onExcept) tap(x, y);
            }
    }
    ClipPtr s;
    Clip* clip = nullptr;
};

// On the first and the last frame of each span, in the first loop and the next.
TEST_F(LoopingCatTest, TheCatIsCatchableThroughEverySpanOfEveryLoop) {
    for (int loop = 0; loop < 2; ++loop)
        for (int start : kCatSpans)
            for (int frame : {start, start + 13}) {
                SCOPED_TRACE("loop " + std::to_string(loop) + ", frame " + std::to_string(frame));
                game().startFromEpisode(0);  // each case ends into the same next level
                auto scene = show("Level6");
                auto* c = part<Clip>(scene, "level6");
                ASSERT_TRUE(c);
                if (loop) {
                    ASSERT_TRUE(stepUntil([&] { return c->currentFrame() == c->totalFrames(); }, 300));
                }
                ASSERT_TRUE(stepUntil([&] { return c->currentFrame() == frame; }, 300));
                EXPECT_TRUE(c->isPlaying());
                auto* cat = scene->child("level6.kittyBtn");
                ASSERT_TRUE(cat);
                ASSERT_TRUE(tapReachable(*cat));
                EXPECT_EQ(flow, kEnded);
            }
}

TEST_F(LoopingCatTest, TapsOutsideTheCatsSpansDoNothing) {
    // Where the cat of the first span will be, before it comes, and all over the yard meanwhile.
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 10; }));
    auto* cat = s->child("level6.kittyBtn");
    ASSERT_TRUE(cat);
    runtime::Rect where = cat->getBounds(nullptr);
    s = show("Level6");
    clip = part<Clip>(s, "level6");
    for (int i = 0; i < 20 && clip->currentFrame() < 9; ++i) {
        EXPECT_FALSE(s->child("level6.kittyBtn"));
        tap(where.x + where.width / 2, where.y + where.height / 2);
        tapAllOverTheScene();
        frames(1);
    }
    ASSERT_EQ(clip->currentFrame(), 9);
    EXPECT_TRUE(flow.empty());
    // Around the cat while it is up, and between two spans.
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 15; }));
    tapAllOverTheScene(s->child("level6.kittyBtn"));
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 25; }));
    EXPECT_FALSE(s->child("level6.kittyBtn"));
    tap(where.x + where.width / 2, where.y + where.height / 2);
    tapAllOverTheScene();
    EXPECT_TRUE(flow.empty());
}

}  // namespace
