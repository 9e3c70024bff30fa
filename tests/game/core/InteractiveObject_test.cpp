/*
 * Drives the hiding spots of a small fixture level with taps and frame steps, and checks which
 * frame each spot shows, when its cat can be found and when it stops reacting. play() comes first
 * in each test: it starts a two-level list with a fixture scene at its head and keeps that scene
 * in level, from which spot(), anim() and catOf() reach the spot, its animation and the cat
 * inside. A tapped spot goes to frame 2 when it is empty and to frame 3 when it holds the cat; the
 * "reset" of the cat's animation takes it back to frame 1.
 */
#include "game/core/InteractiveObject.h"

#include "game/levels/HidingSpotScene.h"
#include "support/LevelFixture.h"

namespace {

using lurkpaw::HidingSpotFamily;
using lurkpaw::HidingSpotMember;
using lurkpaw::InteractiveObject;
using Clip = runtime::MovieClip;

// The fixture drawing (tests/fixtures/levels/spots.xml): "peek" shows its cat for 20 frames and
// hides it again, "paw" has a 10-frame empty animation, "bare" lacks its iObj on frame 2 and its
// catBtn on frame 3.
const HidingSpotFamily kSpots{"SpotsFixture", {"peek", "paw", "bare"}};
// Both scenes have the same three spots and differ in where the cat is, so "bare" is an empty spot
// in the first and the cat's own spot in the second.
const HidingSpotMember kCatInPeek{"SpotsPeek", &kSpots, "peek"};
const HidingSpotMember kCatInBare{"SpotsBare", &kSpots, "bare"};

void bindSpots(runtime::Library& lib) {
    ASSERT_TRUE(lib.loadFile(runtime::Runtime::current().platform(),
                             std::string(LURKPAW_FIXTURES_DIR) + "/levels/spots.xml"));
    // The lambda copies the pointer m; the members are constants at namespace scope, so it stays
    // valid whenever the library creates a scene.
    for (auto* m : {&kCatInPeek, &kCatInBare})
        lib.bindClass(m->id, [m] { return runtime::make<lurkpaw::HidingSpotScene>(*m); });
}

class InteractiveObjectTest : public testsupport::LevelFixture {
protected:
    void play(const HidingSpotMember& m) {
        // Backyard1 follows so that finding the cat has a level to lead to; its name in
        // flowNames() then shows that this one ended.
        playLevels({m.id, "Backyard1"}, bindSpots);
        level = scene();
        ASSERT_TRUE(level);
        ASSERT_EQ(level->className(), m.id);
    }
    InteractiveObject& spot(const std::string& name) {
        auto* o = part<InteractiveObject>(level, name);
        // Throws because the ASSERT macros cannot be used in a function that returns a value.
        if (!o) throw std::runtime_error("no spot " + name);
        return *o;
    }
    // Shares ownership, so a test can still read the clip's frame after the spot has gone to
    // another frame.
    std::shared_ptr<Clip> anim(InteractiveObject& o) {
        return o.iObj() ? std::static_pointer_cast<Clip>(o.iObj()->shared_from_this()) : nullptr;
    }
    // Null when the spot has no iObj on its current frame and also when that iObj has no catBtn.
    runtime::DisplayObject* catOf(InteractiveObject& o) {
        return o.iObj() ? o.iObj()->getChildByName("catBtn") : nullptr;
    }

    std::shared_ptr<Clip> level;
};

TEST_F(InteractiveObjectTest, ACatThatHidesAgainShowsItselfAgainFromItsStartAndCanThenBeFound) {
    play(kCatInPeek);
    auto& peek = spot("peek");
    ASSERT_TRUE(peek.showCat);
    ASSERT_TRUE(tapReachable(peek));
    ASSERT_EQ(peek.currentFrame(), 3);
    auto first = anim(peek);
    ASSERT_TRUE(first && catOf(peek));
    int resets = 0;
    first->addListener("reset", [&](runtime::Event&) { ++resets; });

    // The limit of 40 is twice the 20 frames of the "peek" animation, so its end falls well within
    // it.
    ASSERT_TRUE(stepUntil([&] { return peek.currentFrame() == 1; }, 40));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(first->currentFrame(), 20);
    EXPECT_TRUE(peek.showCat) << "the spot still holds the cat";
    // Long enough for the old clip to play through twice: if it ran on, a second "reset" would be
    // counted.
    frames(40);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(peek.currentFrame(), 1);

    ASSERT_TRUE(tapReachable(peek));
    ASSERT_EQ(peek.currentFrame(), 3);
    auto second = anim(peek);
    ASSERT_TRUE(second);
    // The comparison holds because first is still owned here; the address of a freed clip could
    // turn up again for the new one.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->currentFrame(), 1);
    // Five of the 20 frames, so the cat is still out when it is tapped.
    frames(5);
    ASSERT_TRUE(tapReachable(*catOf(peek)));
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Backyard1"}));
    // Ending the level empties the scene; level keeps the object alive so that it can still be
    // asked.
    EXPECT_EQ(level->numChildren(), 0);
}

TEST_F(InteractiveObjectTest, AReleasedSpotReactsToNothingWhateverFrameItShows) {
    play(kCatInPeek);
    auto& paw = spot("paw");
    auto& peek = spot("peek");
    auto& bare = spot("bare");
    ASSERT_TRUE(tapReachable(paw));
    ASSERT_TRUE(tapReachable(peek));
    frames(3);
    // The listener checks below need the very clips the spots listened on, so they are taken while
    // paw shows frame 2 and peek frame 3.
    auto empty = anim(paw);
    auto withCat = anim(peek);
    auto* cat = catOf(peek);
    ASSERT_TRUE(cat);

    // The spots are released in three different states: paw on frame 2, peek on frame 3, and bare
    // still on frame 1 with just its click handler.
    for (auto* o : {&paw, &peek, &bare}) o->removeListeners();
    EXPECT_FALSE(
        bare.hasListener(runtime::MouseEvent::CLICK, &bare, &InteractiveObject::handleInteractiveObject))
        << "a spot never tapped loses its own handler";
    EXPECT_FALSE(empty->hasListener("animComplete", &paw, &InteractiveObject::handleAnimComplete));
    EXPECT_FALSE(withCat->hasListener("reset", &peek, &InteractiveObject::handleReset));

    // The animations run to their ends on the display; the spots stay where they are.
    frames(40);
    EXPECT_EQ(empty->currentFrame(), 10);
    EXPECT_EQ(withCat->currentFrame(), 20);
    EXPECT_EQ(paw.currentFrame(), 2);
    EXPECT_EQ(peek.currentFrame(), 3);
    ASSERT_EQ(catOf(peek), cat);
    // A true result says that the tap could land, not that anyone answered it; the frame, the MEOW
    // count and the unchanged scene show the latter.
    ASSERT_TRUE(tapReachable(*cat));
    ASSERT_TRUE(tapReachable(bare));
    EXPECT_EQ(bare.currentFrame(), 1);
    EXPECT_EQ(count("MEOW"), 0);
    EXPECT_EQ(scene(), level);
}

TEST_F(InteractiveObjectTest, ACatWithoutAFoundHandlerIgnoresItsTap) {
    play(kCatInPeek);
    auto& peek = spot("peek");
    // The spot still opens without the callback; the tap on the cat inside is what has no one left
    // to tell.
    peek.catFoundCallBack = nullptr;
    ASSERT_TRUE(tapReachable(peek));
    frames(2);
    ASSERT_TRUE(tapReachable(*catOf(peek)));
    EXPECT_EQ(count("MEOW"), 0);
    EXPECT_EQ(scene(), level);
    EXPECT_EQ(peek.currentFrame(), 3);
}

// A spot drawn without its iObj or catBtn still shows the frame and attaches nothing.
TEST_F(InteractiveObjectTest, ABrokenSpotShowsItsFramesAndHangsThere) {
    play(kCatInPeek);
    auto& bare = spot("bare");
    ASSERT_TRUE(tapReachable(bare));
    EXPECT_EQ(bare.currentFrame(), 2);
    EXPECT_FALSE(bare.iObj());
    frames(40);
    EXPECT_EQ(bare.currentFrame(), 2) << "nothing tells it to return";
    bare.removeListeners();

    play(kCatInBare);
    // Looked up again because the reference above belongs to the scene that the second play()
    // replaced.
    auto& bareWithCat = spot("bare");
    ASSERT_TRUE(tapReachable(bareWithCat));
    EXPECT_EQ(bareWithCat.currentFrame(), 3);
    ASSERT_TRUE(bareWithCat.iObj());
    EXPECT_FALSE(catOf(bareWithCat));
    frames(40);
    EXPECT_EQ(bareWithCat.currentFrame(), 3) << "its iObj's animComplete goes unheard on frame 3";
    bareWithCat.removeListeners();
    EXPECT_EQ(count("MEOW"), 0);
}

}  // namespace
