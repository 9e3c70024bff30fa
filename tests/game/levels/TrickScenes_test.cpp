#include "game/levels/TrickScenes.h"

#include <cmath>
#include <set>

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;

class TrickTest : public testsupport::SceneFixture {
protected:
    ClipPtr showDrawn(const std::string& id) {
        start();
        if (!drawn(id)) return nullptr;
        return show(id);
    }
    template <class T = runtime::DisplayObject>
    static T* part(const ClipPtr& s, const std::string& path) {
        auto* o = dynamic_cast<T*>(s->child(path));
        EXPECT_TRUE(o) << "no " << path;
        return o;
    }
};

// Level4: the bird plays the reveal; the cat, hidden until the clip says "catFound", then counts.

class BirdRevealTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level4");
        if (!s) GTEST_SKIP() << "Level4 is not drawn";
        bird = part(s, "birdBtn");
        cat = part(s, "kittyBtn");
        clip = part<Clip>(s, "level4");
        ASSERT_TRUE(bird && cat && clip);
    }
    // Plays on until the cat shows; the first time, it stays hidden up to then.
    void playToCatFound(bool first) {
        ASSERT_TRUE(stepUntil([&] {
            EXPECT_TRUE(!first || clip->currentFrame() == 83 || !cat->visible)
                << "shown at frame " << clip->currentFrame();
            return clip->currentFrame() == 83;
        }));
        EXPECT_TRUE(cat->visible);
        EXPECT_FALSE(clip->isPlaying());
    }
    ClipPtr s;
    runtime::DisplayObject *bird = nullptr, *cat = nullptr;
    Clip* clip = nullptr;
};

TEST_F(BirdRevealTest, TheCatIsHiddenUntilCatFoundAndThenCatchable) {
    EXPECT_FALSE(cat->visible);
    EXPECT_EQ(clip->currentFrame(), 1);
    tapOn(*cat);
    frames(20);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(flow.empty());

    ASSERT_TRUE(tapReachable(*bird));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isPlaying());
    playToCatFound(true);
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat)) << "the shown cat is covered";
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
}

TEST_F(BirdRevealTest, EveryTapOnTheBirdReplaysFromFrame2AndTheCatStaysShownAndArmed) {
    ASSERT_TRUE(tapReachable(*bird));
    frames(30);
    if (tapReachable(*bird)) {
        EXPECT_EQ(clip->currentFrame(), 2) << "a tap during the reveal";
    }
    playToCatFound(true);
    for (int replay = 1; replay <= 2; ++replay) {
        frames(20);  // resting on the cat's frame
        ASSERT_EQ(clip->currentFrame(), 83);
        ASSERT_TRUE(tapReachable(*bird)) << "replay " << replay;
        EXPECT_EQ(clip->currentFrame(), 2) << "replay " << replay;
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_TRUE(cat->visible);
        playToCatFound(false);
    }
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
}

// Level7: the eyes open 1000 ms after placement, for 500 ms, then stay shut 1000 ms, and so on.

class BlinkingEyesTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level7");
        if (!s) GTEST_SKIP() << "Level7 is not drawn";
        clip = part<Clip>(s, "level7");
        ASSERT_TRUE(clip);
        shownAt = rt().now();
    }
    runtime::DisplayObject* eyes() { return s->child("level7.eyeBtn"); }
    bool open() {
        auto* e = eyes();
        return e && e->visibleOnStage();
    }
    double since() { return rt().now() - shownAt; }
    ClipPtr s;
    Clip* clip = nullptr;
    double shownAt = 0;
};

TEST_F(BlinkingEyesTest, TheEyesAreOpenOnlyInTheirWindowsAndCatchableOnlyThen) {
    std::set<int> openFrames;
    // Over several blinks: shut for the first second, then open 500 ms in every 1500 ms.
    while (since() < 60000) {
        double t = since();
        double inCycle = t < 1000 ? -1 : std::fmod(t - 1000, 1500);
        bool expectOpen = inCycle >= 0 && inCycle < 500;
        ASSERT_EQ(open(), expectOpen) << "at " << t << " ms";
        if (expectOpen) {
            EXPECT_GE(clip->currentFrame(), 2);
            EXPECT_LE(clip->currentFrame(), 5);
            EXPECT_FALSE(clip->isPlaying());
            openFrames.insert(clip->currentFrame());
        } else if (t >= 1000) {
            EXPECT_EQ(clip->currentFrame(), 1) << "at " << t << " ms";
        }
        frames(1);
    }
    EXPECT_EQ(openFrames, (std::set<int>{2, 3, 4, 5})) << "some open frames never drawn";
    EXPECT_TRUE(flow.empty());
}

TEST_F(BlinkingEyesTest, TapsOnShutEyesDoNothingAndATapOnOpenEyesEnds) {
    // The first second: the eyes are shut wherever they are drawn.
    for (int i = 0; i < 39; ++i) {
        ASSERT_TRUE(eyes());
        tapOn(*eyes());
        frames(1);
    }
    ASSERT_EQ(since(), 975);
    EXPECT_TRUE(flow.empty());
    frames(1);
    ASSERT_TRUE(open());
    frames(19);  // the last frame of the window
    ASSERT_TRUE(open());
    frames(1);
    ASSERT_FALSE(open());
    tapOn(*eyes());
    EXPECT_TRUE(flow.empty()) << "shut eyes were caught";
    ASSERT_TRUE(stepUntil([&] { return open(); }, 60));
    EXPECT_EQ(since(), 2500);
    ASSERT_TRUE(tapReachable(*eyes()));
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    frames(200);
    EXPECT_EQ(flow, kEnded);
}

TEST_F(BlinkingEyesTest, NoBlinkActsOnTheSceneOnceItHasLeftTheDisplay) {
    frames(45);  // open
    ASSERT_TRUE(open());
    back();
    ASSERT_EQ(screenClass(), "HomeScreen");
    int frame = clip->currentFrame();
    auto* e = eyes();
    ASSERT_TRUE(e);
    frames(200);
    EXPECT_EQ(clip->currentFrame(), frame);
    EXPECT_TRUE(e->visible) << "closed after the scene had gone";
    EXPECT_EQ(eyes(), e);
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_EQ(meows(), 0);
}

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

// Level2: three tiles to set to paw, yarn, fish (frames 2, 3, 1).

class TileCodeTest : public TrickTest {
protected:
    void SetUp() override {
        s = showDrawn("Level2");
        if (!s) GTEST_SKIP() << "Level2 is not drawn";
        readTiles();
    }
    void readTiles() {
        for (int i = 0; i < 3; ++i) {
            tiles[i] = part<Clip>(s, "alpha" + std::to_string(i + 1));
            ASSERT_TRUE(tiles[i]);
        }
    }
    bool solved() const {
        return tiles[0]->currentFrame() == 2 && tiles[1]->currentFrame() == 3 &&
               tiles[2]->currentFrame() == 1;
    }
    // Taps each tile on to its place; the last tap is the one that solves.
    void solve() {
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4 && tiles[i]->currentFrame() != kCode[i]; ++k)
                ASSERT_TRUE(tapReachable(*tiles[i]));
        ASSERT_TRUE(solved());
    }
    static constexpr int kCode[3] = {2, 3, 1};
    ClipPtr s;
    Clip* tiles[3] = {};
};

TEST_F(TileCodeTest, NeverStartsOnTheSolution) {
    std::set<int> frames;
    for (int i = 0; i < 400; ++i) {
        s = show("Level2");
        readTiles();
        ASSERT_FALSE(solved()) << "scramble " << i;
        for (auto* t : tiles) {
            EXPECT_FALSE(t->isPlaying());
            frames.insert(t->currentFrame());
        }
    }
    EXPECT_EQ(frames, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(TileCodeTest, ATapMovesATileOnAndFrame4WrapsTo1) {
    // A tile whose neighbours are not both in place, so its round cannot solve the code.
    int off = 0;
    while (tiles[off]->currentFrame() == kCode[off]) ++off;
    Clip* t = tiles[(off + 1) % 3];
    int f = t->currentFrame();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(tapReachable(*t));
        int next = f == 4 ? 1 : f + 1;
        EXPECT_EQ(t->currentFrame(), next);
        EXPECT_FALSE(t->isPlaying());
        f = next;
    }
    EXPECT_TRUE(flow.empty());
}

TEST_F(TileCodeTest, EndsSixHundredMsAfterTheSolvingTapAndIgnoresTapsMeanwhile) {
    solve();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tapReachable(*tiles[i]));
        EXPECT_TRUE(solved()) << "tile " << i + 1 << " moved after the code was set";
    }
    advance(575);
    EXPECT_TRUE(flow.empty());
    EXPECT_TRUE(solved());
    frames(1);
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    frames(100);
    EXPECT_EQ(flow, kEnded);
}

TEST_F(TileCodeTest, TheEndDelayDoesNotActOnceTheSceneHasLeftTheDisplay) {
    int position = game().levelController()->levelPosition();
    solve();
    back();
    ASSERT_EQ(screenClass(), "HomeScreen");
    advance(2000);
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_EQ(meows(), 0);
    EXPECT_EQ(screenChanges(), 1);
    EXPECT_EQ(game().levelController()->levelPosition(), position);
}

// Reached through the episode, as a player does: the fifth level of episode 0.
TEST_F(TrickTest, Level2ReportsItsPageViewBeforeTheControllersOwn) {
    start([](runtime::Library& lib) {
        testsupport::FixtureScene::bindTo(lib, {"Tutorial_01", "Tutorial_02", "Tutorial_03", "Tutorial_04"});
    });
    if (!drawn("Level2")) GTEST_SKIP() << "Level2 is not drawn";
    ASSERT_EQ(testsupport::shippedLevels()[0][4], "Level2");
    for (int i = 0; i < 4; ++i) tap(400, 240);
    ASSERT_EQ(screenClass(), "Level2");
    std::vector<std::string> pages;
    for (auto& f : flow)
        if (f.rfind("page ", 0) == 0) pages.push_back(f);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(pages.end() - 2, pages.end()),
              (std::vector<std::string>{"page level5", "page ep1_lvl5"}));
}

}  // namespace
