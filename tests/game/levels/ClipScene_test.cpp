#include "game/levels/ClipScene.h"

#include <set>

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
                for (auto* hit = rt().stage().tapTarget({x, y}); hit; hit = hit->parent()) {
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

namespace lurkpaw {
inline void PrintTo(const ClipSceneDef& d, std::ostream* os) {
    *os << d.id;
}
}  // namespace lurkpaw

namespace {

using lurkpaw::ClipScene;
using lurkpaw::ClipSceneDef;

// Every member of the table, each through its own way to the cat: the tests below pin how each
// way works; this one pins what all of them end with.
class ClipSceneMemberTest : public testsupport::SceneFixture,
                            public ::testing::WithParamInterface<ClipSceneDef> {
protected:
    void SetUp() override {
        s = showDrawn(GetParam().id);
        if (!s) GTEST_SKIP() << GetParam().id << " is not drawn";
    }
    // Pulls down every saree that still hangs, until the cat is in sight.
    void pullSareesDown() {
        for (auto* saree : {"sadi1", "sadi2", "sadi3"})
            if (auto* cloth = s->getChildByName(std::string(saree) + ".the_saadi")) {
                auto at = reachablePoint(*cloth);
                ASSERT_TRUE(at) << saree;
                drag(*at, {at->x, at->y + 150});
                frames(40);
            }
    }
    // What a player does to find the cat: tap the clip's object if it has one, pull the sarees
    // down, then wait for the cat and tap it.
    bool findTheCat() {
        auto* level = s->getChildByName("level");
        if (auto* clip = dynamic_cast<runtime::MovieClip*>(level))
            for (auto& c : clip->children())
                if (c->name.size() > 3 && c->name.ends_with("Btn") && c->name != "kittyBtn") tapReachable(*c);
        pullSareesDown();
        const std::string path =
            *GetParam().catPart ? GetParam().catPart : std::string(GetParam().clip) + ".kittyBtn";
        bool tapped = false;
        stepUntil(
            [&] {
                auto* cat = s->getChildByName(path);
                return tapped = cat && tapReachable(*cat);
            },
            300);
        return tapped;
    }
    ClipPtr s;
};

TEST_P(ClipSceneMemberTest, EndsOnceThroughItsCatAndLeavesNothingRunning) {
    size_t timers = rt().timers().pendingCount();
    ASSERT_TRUE(findTheCat());
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_LE(rt().timers().pendingCount(), timers) << "a timer of the scene outlives it";
    frames(300);
    EXPECT_EQ(flow, kEnded);
}

INSTANTIATE_TEST_SUITE_P(Members, ClipSceneMemberTest, ::testing::ValuesIn(ClipScene::table()),
                         [](const auto& info) { return std::string(info.param.id); });

// The scenes that end on a tap on their cat part: only that tap counts, and the first one ends.
class CatPartTest : public ClipSceneMemberTest {};

TEST_P(CatPartTest, OnlyATapOnTheCatPartEndsTheLevel) {
    auto* cat = part(s, GetParam().catPart);
    ASSERT_TRUE(cat);
    frames(100);
    for (double x = 20; x < 800; x += 40)
        for (double y = 60; y < 480; y += 40) {
            bool onCat = false;
            for (auto* h = rt().stage().tapTarget({x, y}); h; h = h->parent()) onCat |= h == cat;
            if (!onCat) tap(x, y);
        }
    EXPECT_TRUE(flow.empty());
    ASSERT_TRUE(findTheCat());
    EXPECT_EQ(flow, kEnded);
}

INSTANTIATE_TEST_SUITE_P(Parts, CatPartTest, ::testing::ValuesIn([] {
                             std::vector<ClipSceneDef> rows;
                             for (auto& r : ClipScene::table())
                                 if (*r.catPart) rows.push_back(r);
                             return rows;
                         }()),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(TrickTest, Level1TurnsTapChargingOnWhenItIsMade) {
    start();
    if (!drawn("Level1")) GTEST_SKIP() << "Level1 is not drawn";
    game().game_on = false;
    auto scene = rt().library().create("Level1");
    EXPECT_TRUE(game().game_on);
}

// Level3 hides the cat in a niche drawn at random, before the scene is ever shown.
TEST_F(TrickTest, Level3PicksTheCatsNicheAtRandomAmongTheThree) {
    start();
    if (!drawn("Level3")) GTEST_SKIP() << "Level3 is not drawn";
    std::set<int> niches;
    for (int i = 0; i < 40; ++i) {
        auto scene = std::dynamic_pointer_cast<runtime::MovieClip>(rt().library().create("Level3"));
        auto* kitty = scene->child<Clip>("kitty");
        ASSERT_TRUE(kitty);
        EXPECT_FALSE(kitty->isPlaying());
        niches.insert(kitty->currentFrame());
    }
    EXPECT_EQ(niches, (std::set<int>{1, 2, 3}));
}

// Level26's bath loops; its one cat button lives through every loop and counts throughout.
TEST_F(TrickTest, Level26sCatCountsAfterTheBathHasLooped) {
    auto s = showDrawn("Level26");
    if (!s) GTEST_SKIP() << "Level26 is not drawn";
    auto* bath = part<Clip>(s, "level");
    auto* cat = part(s, "level.kittyBtn");
    ASSERT_TRUE(bath && cat);
    ASSERT_TRUE(stepUntil([&] { return bath->currentFrame() == bath->totalFrames(); }));
    frames(3);
    EXPECT_EQ(s->child("level.kittyBtn"), cat);
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(flow, kEnded);
}

// Level39: the station. The cat waits on the platform the whole loop; the express that rushes
// through hides it, and while it is hidden (frames 65 to 70) it does not count either.
class StationTest : public TrickTest {
protected:
    void SetUp() override {
        start();
        if (!drawn("Level39")) GTEST_SKIP() << "Level39 is not drawn";
    }
    Clip* showStation() {
        game().startFromEpisode(0);
        game().clickCount = 10000;
        s = show("Level39");
        return s ? part<Clip>(s, "level") : nullptr;
    }
    ClipPtr s;
};

TEST_F(StationTest, TheCatCountsOnEveryFrameButWhileTheTrainHidesIt) {
    for (int loop = 0; loop < 2; ++loop)
        for (int frame : {1, 20, 45, 64, 71, 90, 120, 145}) {
            SCOPED_TRACE("loop " + std::to_string(loop) + ", frame " + std::to_string(frame));
            auto* clip = showStation();
            ASSERT_TRUE(clip);
            if (loop) {
                ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 145; }, 300));
                frames(1);
            }
            ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == frame; }, 300));
            auto* cat = s->child("level.kittyBtn");
            ASSERT_TRUE(cat);
            if (!reachablePoint(*cat)) continue;  // behind the train: nothing to tap
            ASSERT_TRUE(tapReachable(*cat));
            EXPECT_EQ(flow, kEnded);
        }
}

TEST_F(StationTest, WhileTheCatIsHiddenItCannotBeTappedNorDoesItCount) {
    auto* clip = showStation();
    ASSERT_TRUE(clip);
    auto* cat = s->child("level.kittyBtn");
    ASSERT_TRUE(cat);
    for (int f = 65; f <= 70; ++f) {
        ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == f; }, 300));
        EXPECT_FALSE(reachablePoint(*cat)) << "frame " << f << ": the cat is in sight but does not count";
        runtime::MouseEvent click(runtime::MouseEvent::CLICK, 0, 0);
        cat->dispatchEvent(click);  // a tap that reached it all the same
        EXPECT_TRUE(flow.empty()) << "frame " << f;
    }
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 71; }));
    runtime::MouseEvent click(runtime::MouseEvent::CLICK, 0, 0);
    cat->dispatchEvent(click);
    EXPECT_EQ(flow, kEnded);
}

TEST_F(StationTest, TheLoopRunsFrom145StraightBackTo1WithTheSameCat) {
    auto* clip = showStation();
    ASSERT_TRUE(clip);
    auto* cat = s->child("level.kittyBtn");
    ASSERT_TRUE(stepUntil([&] { return clip->currentFrame() == 145; }, 300));
    frames(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(s->child("level.kittyBtn"), cat);
    frames(1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(flow.empty());
}

}  // namespace
