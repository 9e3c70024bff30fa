#include "game/levels/Level2.h"

#include <set>

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;
using TrickTest = testsupport::SceneFixture;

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
    auto* cat = part(s, "cat");
    ASSERT_TRUE(cat);
    EXPECT_FALSE(cat->visible) << "the cat hides behind the lock";
    solve();
    EXPECT_TRUE(cat->visible) << "the solved lock shows the cat at once";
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
    backOutOfLevel();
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

namespace {

// Two quick taps on a tile turn it two steps: the tap marker drawn over it takes none.
TEST_F(TileCodeTest, TwoQuickTapsOnATileTurnItTwice) {
    // A tile two steps from its solution, so neither tap solves the code.
    int i = 0;
    for (; i < 3; ++i)
        if (tiles[i]->currentFrame() != kCode[i] && tiles[i]->currentFrame() % 4 + 1 != kCode[i] &&
            (tiles[i]->currentFrame() + 1) % 4 + 1 != kCode[i])
            break;
    if (i == 3) GTEST_SKIP() << "no tile far enough from its place with this seed";
    int from = tiles[i]->currentFrame();
    auto at = reachablePoint(*tiles[i]);
    ASSERT_TRUE(at);
    tap(at->x, at->y);
    advance(50);
    tap(at->x, at->y);
    EXPECT_EQ(tiles[i]->currentFrame(), (from + 1) % 4 + 1);
}

}  // namespace
