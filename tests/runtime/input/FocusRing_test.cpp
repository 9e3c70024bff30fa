/*
 * Drives the focus ring with key presses in the real game and checks which objects it can reach,
 * what Enter does to the focused one, and how an overlay or a pointer changes it. The tests boot
 * to the home screen, start a level and compare the ring's own list of candidates with what the
 * keys arrive at. The helpers hand out plain object pointers, so their results are followed only
 * while the screen they came from is up.
 */
#include "runtime/input/FocusRing.h"

#include <set>

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "support/GameFixture.h"

namespace {

using runtime::KeyboardEvent;

// The ring on the real game, driven by keys as a player without a pointer would.
class FocusRingTest : public testsupport::GameFixture {
protected:
    void bootHome() {
        boot();
        advance(13500);  // the title's buttons come alive at the end of its intro
    }
    // A failed ASSERT_TRUE leaves this helper but not the test that called it; the test is marked
    // as failed and runs on.
    void play(const std::string& id) {
        std::string error;
        ASSERT_TRUE(game().playLevel(id, std::nullopt, error)) << error;
    }
    runtime::FocusRing& ring() { return rt().focusRing(); }
    // Every object the ring reaches by direction keys only, from where it first shows: a search
    // over the moves of each object reached.
    std::set<runtime::DisplayObject*> reachable() {
        const int keys[] = {KeyboardEvent::LEFT, KeyboardEvent::RIGHT, KeyboardEvent::UP,
                            KeyboardEvent::DOWN};
        // Hiding the ring first makes the next key show it afresh, so the search does not depend
        // on where it was before.
        ring().hide();
        rt().keyDown(KeyboardEvent::DOWN);
        std::set<runtime::DisplayObject*> seen;
        std::vector<runtime::DisplayObject*> queue;
        // If the ring finds nothing to focus, the queue stays empty and so does the result.
        if (auto* first = ring().focused()) queue.push_back(first), seen.insert(first);
        // The queue grows while it is walked. An index stays valid when push_back moves the
        // storage; an iterator would not.
        for (size_t i = 0; i < queue.size(); ++i)
            for (int k : keys) {
                // The previous key may have moved the ring, so it is put back before the next
                // direction is tried from the same object.
                ring().focusOn(queue[i]);
                rt().keyDown(k);
                // insert reports true for a new object only, so an object is queued once and the
                // search ends after four key presses for each.
                if (auto* at = ring().focused(); at && seen.insert(at).second) queue.push_back(at);
            }
        return seen;
    }
    std::set<runtime::DisplayObject*> candidateObjects() {
        std::set<runtime::DisplayObject*> all;
        for (auto& c : ring().candidates()) all.insert(c.object);
        return all;
    }
};

TEST_F(FocusRingTest, ReachesEveryCandidateOfAGridAHidingSpotSceneAndTheMenuByKeysOnly) {
    bootHome();
    for (std::string id : {"Level5", "Backyard1"}) {
        SCOPED_TRACE(id);
        play(id);
        auto all = candidateObjects();
        // With an empty candidate list the loop below would pass without having checked anything.
        EXPECT_GE(all.size(), 4u);
        auto seen = reachable();
        for (auto* c : all)
            EXPECT_TRUE(seen.count(c)) << c->name << " " << c->className() << " never focused";
    }
    game().changeScreenTo(lurkpaw::screens::MenuScreen);
    advance(600);
    auto all = candidateObjects();
    auto seen = reachable();
    for (auto* c : all) EXPECT_TRUE(seen.count(c)) << c->name << " " << c->className() << " never focused";
}

TEST_F(FocusRingTest, EnterTapsExactlyTheFocusedObjectAndCostsOneTap) {
    bootHome();
    play("Backyard1");
    advance(100);
    rt().keyDown(KeyboardEvent::RIGHT);
    auto* f = ring().focused();
    ASSERT_TRUE(f);
    // Walk the ring to a hiding spot that does not hold the cat.
    for (int i = 0; i < 10 && !(f->name == "bObj2" || f->name == "bObj3" || f->name == "bObj4"); ++i) {
        rt().keyDown(KeyboardEvent::RIGHT);
        f = ring().focused();
    }
    // bObj1 is ruled out because tapping it brings out the cat, as the next test shows, and not
    // the empty animation expected here.
    ASSERT_TRUE(f && f->name != "bObj1");
    auto* spot = dynamic_cast<runtime::MovieClip*>(f);
    ASSERT_TRUE(spot);
    // Read after the walk, so that the comparison measures Enter alone. The count falls with a
    // tap.
    double before = game().clickCount;
    rt().keyDown(KeyboardEvent::ENTER);
    EXPECT_EQ(spot->currentFrame(), 2) << "the focused spot plays its empty animation";
    EXPECT_EQ(game().clickCount, before - 1) << "charged like any tap";
}

TEST_F(FocusRingTest, AHiddenCatIsNoCandidateAShownOneIs) {
    bootHome();
    play("Backyard1");
    auto* scene = static_cast<runtime::MovieClip*>(screen());
    // Asks the ring anew at each call, so the same lambda serves before and after the cat appears.
    auto names = [&] {
        std::set<std::string> n;
        for (auto* o : candidateObjects()) n.insert(o->name);
        return n;
    };
    EXPECT_FALSE(names().count("catBtn"));
    ASSERT_TRUE(tapReachable(*scene->child("bObj1")));
    advance(800);
    EXPECT_TRUE(names().count("catBtn"));
}

TEST_F(FocusRingTest, APauseOverlayTakesTheRingAndGivesItBack) {
    bootHome();
    play("Backyard1");
    rt().keyDown(KeyboardEvent::RIGHT);
    auto* before = ring().focused();
    ASSERT_TRUE(before);
    rt().keyDown(KeyboardEvent::PAUSE);  // a pad's Start
    // The overlay is expected as the last child, which the class name confirms. Once Enter has
    // closed it this pointer may dangle, so later it is compared but not followed.
    auto* pause = main().children().back().get();
    ASSERT_EQ(pause->className(), "GamePause");
    for (auto* o : candidateObjects()) {
        bool inPause = false;
        // Climbs from the candidate to the root; meeting the overlay on the way proves that the
        // candidate lies inside it.
        for (auto* p = o; p; p = p->parent()) inPause |= p == pause;
        EXPECT_TRUE(inPause) << o->name << " under the overlay is a candidate";
    }
    EXPECT_EQ(ring().focused(), nullptr) << "the level's spot is covered";
    // Resume with the ring: it acts on touch-down, as a finger would.
    for (int i = 0; i < 8 && !(ring().focused() && ring().focused()->name == "playBtn"); ++i)
        rt().keyDown(KeyboardEvent::UP);
    // The loop gives up after eight presses, so these checks are what tells an unfocused ring or
    // the wrong button from success.
    ASSERT_TRUE(ring().focused());
    ASSERT_EQ(ring().focused()->name, "playBtn");
    rt().keyDown(KeyboardEvent::ENTER);
    EXPECT_NE(main().children().back().get(), pause) << "the pause closed";
    EXPECT_TRUE(candidateObjects().count(before)) << "the level's spots are candidates again";
}

TEST_F(FocusRingTest, APointerHidesTheRing) {
    bootHome();
    play("Backyard1");
    rt().keyDown(KeyboardEvent::LEFT);
    EXPECT_TRUE(ring().shown());
    // A move without a press is enough to hide the ring.
    rt().pointerMove(10, 10);
    EXPECT_FALSE(ring().shown());
}

}  // namespace
