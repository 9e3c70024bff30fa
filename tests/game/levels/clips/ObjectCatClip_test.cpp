#include "game/levels/clips/ObjectCatClip.h"

#include "game/levels/ClipScene.h"
#include "support/SceneFixture.h"

namespace lurkpaw {
inline void PrintTo(const ObjectCatClipDef& d, std::ostream* os) {
    *os << d.id;
}
}  // namespace lurkpaw

namespace {

using lurkpaw::ClipScene;
using lurkpaw::ObjectCatClip;
using lurkpaw::ObjectCatClipDef;
using Clip = runtime::MovieClip;
using ClipPtr = std::shared_ptr<runtime::MovieClip>;

// Tap the object, the clip shows the cat, tap the cat: every clip of the table, in the scene that
// places it as its `level`.
class ObjectCatClipTest : public testsupport::SceneFixture,
                          public ::testing::WithParamInterface<ObjectCatClipDef> {
protected:
    void SetUp() override {
        start();
        const auto& def = GetParam();
        for (auto& row : ClipScene::table())
            if (auto* sym = rt().library().symbol(row.id))
                for (auto& p : sym->placements)
                    if (p.name == "level" && p.source == def.id) id = row.id;
        if (id.empty()) GTEST_SKIP() << "no scene places " << def.id;
        showAgain();
    }
    // A fresh visit to the scene (each one ends into the same next level).
    void showAgain() {
        game().startFromEpisode(0);
        game().clickCount = 10000;
        s = show(id);
        ASSERT_TRUE(s);
        clip = part<ObjectCatClip>(s, "level");
        ASSERT_TRUE(clip);
        object = part(s, std::string("level.") + GetParam().object);
        ASSERT_TRUE(object);
        found = 0;
        clip->addListener("kittyFound", [this](runtime::Event&) { ++found; });
    }
    runtime::DisplayObject* cat() { return clip->getChildByName("kittyBtn"); }
    // Taps on a grid over the scene that do not land on `except` (nor on the HUD).
    void tapAllOverTheScene(const runtime::DisplayObject* except) {
        for (double x = 20; x < 800; x += 40)
            for (double y = 20; y < 480; y += 40) {
                bool inScene = false, onExcept = false;
                for (auto* hit = rt().stage().tapTarget({x, y}); hit; hit = hit->parent()) {
                    inScene |= hit == s.get();
                    onExcept |= hit == except;
                }
                if (inScene && !onExcept) tap(x, y);
            }
    }
    bool stepTo(int frame) {
        return stepUntil([&] { return clip->currentFrame() == frame; }, frame + 10);
    }

    std::string id;
    ClipPtr s;
    ObjectCatClip* clip = nullptr;
    runtime::DisplayObject* object = nullptr;
    int found = 0;
};

TEST_P(ObjectCatClipTest, RestsOnFrame1UntilTheObjectIsTapped) {
    frames(80);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    tapAllOverTheScene(object);
    frames(40);
    EXPECT_EQ(clip->currentFrame(), 1) << "something else than the object started it";
    EXPECT_TRUE(flow.empty()) << ::testing::PrintToString(flow);

    ASSERT_TRUE(tapReachable(*object));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_FALSE(object->hasEventListener(runtime::MouseEvent::CLICK)) << "the object still listens";
}

// Taps on the object while it plays, and wherever the cat will be, change nothing; the cat
// counts from its frame on, once.
TEST_P(ObjectCatClipTest, TheCatCountsFromItsFrameOnAndEndsTheLevelOnce) {
    const auto& def = GetParam();
    size_t timers = rt().timers().pendingCount();
    ASSERT_TRUE(tapReachable(*object));
    for (int f = 3; f < def.catFrame; ++f) {
        ASSERT_TRUE(stepTo(f));
        if (f % 5 == 0) {
            tapOn(*object);
            EXPECT_EQ(clip->currentFrame(), f) << "a tap on the object replayed it";
        }
        if (auto* c = cat(); c && f % 2 == 0) tapOn(*c);
        ASSERT_EQ(found, 0) << "the cat counted on frame " << f;
    }
    ASSERT_TRUE(stepTo(def.catFrame));
    EXPECT_EQ(clip->isPlaying(), def.catUntil != 0);
    ASSERT_TRUE(cat());
    EXPECT_TRUE(flow.empty());
    EXPECT_EQ(rt().timers().pendingCount(), timers) << "the scene set a timer";

    ASSERT_TRUE(tapReachable(*cat()));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    // Gone from the display: nothing of it plays on or says anything more.
    int frame = clip->currentFrame();
    frames(200);
    EXPECT_EQ(clip->currentFrame(), frame);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(flow, kEnded);
}

// Once shown, the cat is a cat button of a good size that nothing covers, for as long as the clip
// keeps it (the cuckoo's cat pops out and ducks back in a few frames either end).
TEST_P(ObjectCatClipTest, TheShownCatIsPlainlyVisible) {
    const auto& def = GetParam();
    auto plainlyShown = [&] {
        SCOPED_TRACE("frame " + std::to_string(clip->currentFrame()));
        auto* c = cat();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->className(), "LurkpawCatButton");
        runtime::Rect b = c->getBounds(nullptr);
        EXPECT_GE(b.width, 60);
        EXPECT_GE(b.height, 60);
        bool onCat = false;
        for (auto* h = rt().stage().tapTarget({b.x + b.width / 2, b.y + b.height * 0.4}); h; h = h->parent())
            onCat |= h == c;
        EXPECT_TRUE(onCat) << "something covers the cat";
    };
    ASSERT_TRUE(tapReachable(*object));
    ASSERT_TRUE(stepTo(def.catFrame));
    if (!def.catUntil) {
        plainlyShown();
        frames(200);
        EXPECT_EQ(clip->currentFrame(), def.catFrame);
        plainlyShown();
        return;
    }
    for (int f = def.catFrame + 6; f < def.catUntil - 6; ++f) {
        ASSERT_TRUE(stepTo(f));
        plainlyShown();
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ObjectCatClipTest, ::testing::ValuesIn(ObjectCatClip::table()),
                         [](const auto& info) {
                             return std::string(info.param.id) + "_" + info.param.object;
                         });

// The cuckoo clock gives the cat back to its house by itself: caught from frame 24 to 60, then the
// clock rests on frame 1 and a tap on it plays it again.
class CuckooClockTest : public ObjectCatClipTest {};

TEST_P(CuckooClockTest, TheCatCanBeCaughtOnlyFrom24To60OfEachRun) {
    for (int frame : {24, 42, 60}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        showAgain();
        ASSERT_TRUE(tapReachable(*object));
        ASSERT_TRUE(stepTo(frame));
        ASSERT_TRUE(cat());
        ASSERT_TRUE(tapReachable(*cat()));
        EXPECT_EQ(flow, kEnded);
    }
}

TEST_P(CuckooClockTest, AMissedCatPutsTheClockBackToRestAndTheWatchReplaysIt) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(tapReachable(*object));
        ASSERT_TRUE(stepTo(60));
        auto* c = cat();
        ASSERT_TRUE(c);
        frames(1);
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_FALSE(cat());
        c = nullptr;
        frames(80);
        EXPECT_EQ(clip->currentFrame(), 1) << "the clock went on by itself";
        EXPECT_TRUE(flow.empty());
    }
    ASSERT_TRUE(tapReachable(*object));
    ASSERT_TRUE(stepTo(30));
    ASSERT_TRUE(tapReachable(*cat()));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(flow, kEnded);
}

INSTANTIATE_TEST_SUITE_P(Clock, CuckooClockTest, ::testing::ValuesIn([] {
                             std::vector<ObjectCatClipDef> rows;
                             for (auto& r : ObjectCatClip::table())
                                 if (r.catUntil) rows.push_back(r);
                             return rows;
                         }()),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
