#include "runtime/display/MovieClip.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/display/SimpleButton.h"
#include "support/RuntimeFixture.h"

// The fixture's Door (tests/fixtures/library/basic.xml) stops on frame 1 showing "idle", plays
// 2..10 showing "anim" (x keyed 0 -> 90, quadOut) and stops on 10 telling "animComplete", and
// shows "iObj" (a Catty holding "catBtn") on 11..12. Spinner, its children, loop over 5 frames.

namespace runtime {
namespace {

using MovieClipTest = testsupport::RuntimeFixture;

std::shared_ptr<MovieClip> childClip(const MovieClip& parent, const std::string& name) {
    return std::dynamic_pointer_cast<MovieClip>(parent.childPtr(parent.getChildByName(name)));
}

TEST_F(MovieClipTest, GoingToTheFrameAlreadyShownChangesNothing) {
    auto door = clip("Door");
    stage().addChild(door);
    rt().step();
    int frame5Scripts = 0;
    door->addFrameScript(5, [&] { ++frame5Scripts; });
    door->gotoAndPlay("open");
    auto anim = childClip(*door, "anim");
    ASSERT_TRUE(anim);
    for (int i = 0; i < 3; ++i) rt().step();
    ASSERT_EQ(door->currentFrame(), 5);
    ASSERT_EQ(anim->currentFrame(), 3);  // made between steps: it first advanced in the second
    ASSERT_EQ(frame5Scripts, 1);

    door->gotoAndStop(5);
    EXPECT_EQ(door->getChildByName("anim"), anim.get());
    EXPECT_EQ(anim->currentFrame(), 3);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(frame5Scripts, 1);

    rt().step();
    EXPECT_EQ(door->currentFrame(), 5);
    EXPECT_EQ(anim->currentFrame(), 4);
}

TEST_F(MovieClipTest, ChildrenLiveAsLongAsTheirSpanAndComeBackFresh) {
    auto door = clip("Door");
    stage().addChild(door);
    rt().step();
    std::weak_ptr<DisplayObject> idle = childClip(*door, "idle");
    door->gotoAndStop(2);
    EXPECT_TRUE(idle.expired());
    auto anim = childClip(*door, "anim");
    std::weak_ptr<DisplayObject> firstAnim = anim;

    door->play();
    for (int i = 0; i < 4; ++i) rt().step();
    door->gotoAndStop(9);  // a jump inside the span keeps the instance too
    EXPECT_EQ(childClip(*door, "anim"), anim);
    EXPECT_GT(anim->currentFrame(), 1);

    door->gotoAndStop("cat");
    anim.reset();
    EXPECT_TRUE(firstAnim.expired());
    EXPECT_EQ(door->getChildByName("anim"), nullptr);

    door->gotoAndStop(3);
    auto again = childClip(*door, "anim");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->currentFrame(), 1);
    EXPECT_EQ(door->getChildByName("iObj"), nullptr);
    EXPECT_EQ(door->numChildren(), 1);
}

TEST_F(MovieClipTest, AChildOverTheWholeTimelineSurvivesTheLoop) {
    auto nest = clip("Nest");
    stage().addChild(nest);
    auto inner = childClip(*nest, "inner");
    for (int i = 0; i < 7; ++i) rt().step();
    EXPECT_EQ(nest->currentFrame(), 1);  // made between steps: 1, then 2, 3, 1, 2, 3, 1
    EXPECT_EQ(childClip(*nest, "inner"), inner);
}

class CattyClip : public MovieClip {
public:
    CattyClip() : MovieClip("Catty") {
        addFrameScript(1, [this] { buttonAtFrameOne = getChildByName("catBtn") != nullptr; });
    }
    bool buttonAtFrameOne = false;
};

class DoorScene : public MovieClip {
public:
    DoorScene() : MovieClip("Door") {
        idleInConstructor = child("idle") != nullptr;
        gotoAndStop("cat");
        catBtn = child<SimpleButton>("iObj.catBtn");
        addFrameScript(11, [this] { ++catScripts; });
    }
    bool idleInConstructor = false;
    SimpleButton* catBtn = nullptr;
    int catScripts = 0;
};

TEST_F(MovieClipTest, NamedChildrenAreThereAsSoonAsTheFrameIsEntered) {
    // From the code that called the goto, on a clip that is not displayed.
    auto door = clip("Door");
    door->gotoAndStop("cat");
    EXPECT_NE(door->child<SimpleButton>("iObj.catBtn"), nullptr);

    // From the frame's own script.
    bool animInScript = false;
    door->addFrameScript(
        2, [&] { animInScript = door->getChildByName("anim") && !door->getChildByName("iObj"); });
    door->gotoAndStop(2);
    EXPECT_TRUE(animInScript);

    // From a bound class's constructor, and a nested bound clip has run its frame-1 script by then.
    library().bindClass("Door", [] { return make<DoorScene>(); });
    library().bindClass("Catty", [] { return make<CattyClip>(); });
    auto main = showMain();
    auto* scene = main->getChildByName<DoorScene>("door");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->idleInConstructor);
    EXPECT_NE(scene->catBtn, nullptr);
    EXPECT_EQ(scene->catScripts, 1);  // registered for the frame it is on: runs once construction ends
    auto* catty = scene->getChildByName<CattyClip>("iObj");
    ASSERT_NE(catty, nullptr);
    EXPECT_TRUE(catty->buttonAtFrameOne);
}

TEST_F(MovieClipTest, AGotoInsideAFrameScriptWins) {
    auto track = clip("Track");
    stage().addChild(track);
    rt().step();
    std::vector<int> entered;
    for (int f = 1; f <= 10; ++f) track->addFrameScript(f, [&entered, f] { entered.push_back(f); });
    track->addFrameScript(3, [&] {
        entered.push_back(3);
        track->gotoAndStop(7);
    });

    rt().step();
    rt().step();
    EXPECT_EQ(entered, (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(track->currentFrame(), 7);
    EXPECT_FALSE(track->isPlaying());

    // The same from code: the call returns on the frame the script chose.
    entered.clear();
    track->addFrameScript(4, [&] {
        entered.push_back(4);
        track->gotoAndPlay(9);
    });
    track->gotoAndStop(4);
    EXPECT_EQ(entered, (std::vector<int>{4, 9}));
    EXPECT_EQ(track->currentFrame(), 9);
    EXPECT_TRUE(track->isPlaying());
    rt().step();
    EXPECT_EQ(track->currentFrame(), 10);
}

TEST_F(MovieClipTest, ADeclarativeGotoJumpsOnEntry) {
    auto bounce = clip("Bounce");
    stage().addChild(bounce);
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        rt().step();
        frames.push_back(bounce->currentFrame());
    }
    // Frame 5 is entered and left at once; frame 6 is never reached.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 2, 3, 4, 2}));
    EXPECT_EQ(bounce->currentLabel(), "start");
}

TEST_F(MovieClipTest, DeclarativeActionsRunOncePerEntryBeforeTheScript) {
    auto main = showMain();
    auto door = childClip(*main, "door");
    rt().step();
    std::vector<std::string> order;
    door->addListener("animComplete", [&](Event&) {
        order.push_back("animComplete");
        EXPECT_FALSE(door->isPlaying());
    });
    door->addFrameScript(10, [&] { order.push_back("script"); });
    bool reachedMain = false;
    main->addListener("animComplete", [&](Event&) { reachedMain = true; });

    door->gotoAndPlay("open");
    rt().advance(25 * 20);
    EXPECT_EQ(door->currentFrame(), 10);
    EXPECT_EQ(order, (std::vector<std::string>{"animComplete", "script"}));
    EXPECT_FALSE(reachedMain);

    door->gotoAndStop(10);
    EXPECT_EQ(order.size(), 2u);
    door->gotoAndPlay(9);
    rt().advance(25 * 5);
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(MovieClipTest, APlayingClipLoops) {
    auto spinner = clip("Spinner");
    stage().addChild(spinner);
    rt().step();
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        rt().step();
        frames.push_back(spinner->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 1, 2}));
}

TEST_F(MovieClipTest, EachStepAdvancesEveryPlayingClipOnceParentsFirst) {
    auto a = clip("Nest"), b = clip("Nest");
    stage().addChild(a);
    stage().addChild(b);
    rt().step();
    std::vector<std::string> log;
    auto note = [&log](MovieClip& c, const std::string& name) {
        for (int f = 1; f <= 3; ++f)
            c.addFrameScript(f, [&log, name, f] { log.push_back(name + std::to_string(f)); });
    };
    note(*a, "a");
    note(*childClip(*a, "inner"), "a.inner");
    note(*b, "b");
    note(*childClip(*b, "inner"), "b.inner");

    using Log = std::vector<std::string>;
    rt().step();
    EXPECT_EQ(log, (Log{"a2", "a.inner2", "b2", "b.inner2"}));
    log.clear();
    rt().advance(50);
    EXPECT_EQ(log, (Log{"a3", "a.inner3", "b3", "b.inner3", "a1", "a.inner1", "b1", "b.inner1"}));
}

TEST_F(MovieClipTest, ClipsStoppedOrMadeDuringAStepDoNotAdvanceInIt) {
    auto a = clip("Nest"), b = clip("Nest");
    stage().addChild(a);
    stage().addChild(b);
    rt().step();
    auto innerA = childClip(*a, "inner");
    auto innerB = childClip(*b, "inner");
    std::shared_ptr<MovieClip> late;
    a->addFrameScript(2, [&] {
        innerA->stop();  // a child, whose turn comes later in this step
        b->stop();       // a later sibling
        late = clip("Track");
        stage().addChild(late);
    });
    rt().step();
    EXPECT_EQ(a->currentFrame(), 2);
    EXPECT_EQ(innerA->currentFrame(), 1);
    EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_EQ(innerB->currentFrame(), 2);  // its parent was stopped; it plays on
    ASSERT_TRUE(late);
    EXPECT_EQ(late->currentFrame(), 1);
    rt().step();
    EXPECT_EQ(late->currentFrame(), 2);

    // A child the timeline makes during a step starts in the next one.
    auto door = clip("Door");
    stage().addChild(door);
    rt().step();
    door->play();
    rt().step();
    auto anim = childClip(*door, "anim");
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->currentFrame(), 1);
    rt().step();
    EXPECT_EQ(anim->currentFrame(), 2);

    // One made between steps shows its frame 1 for one step, too.
    auto fresh = clip("Track");
    stage().addChild(fresh);
    rt().step();
    EXPECT_EQ(fresh->currentFrame(), 1);
    rt().step();
    EXPECT_EQ(fresh->currentFrame(), 2);
}

struct KeyCase {
    int frame;
    double x, alpha;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "frame " << c.frame;
}

class KeyedTransform : public testsupport::RuntimeFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyedTransform, InterpolatesEachValueBetweenTheKeysThatSetIt) {
    auto slide = clip("Slide");
    slide->gotoAndStop(GetParam().frame);
    auto* mover = slide->getChildByName("mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_DOUBLE_EQ(mover->x, GetParam().x);
    EXPECT_DOUBLE_EQ(mover->alpha, GetParam().alpha);
    EXPECT_DOUBLE_EQ(mover->y, 7);  // unkeyed: the element's own value
}

// x: 10 on 3 to 50 on 7 eased quadIn; alpha: 0 on 3 to 1 on 5, linear. Outside the keys the
// nearest key holds.
INSTANTIATE_TEST_SUITE_P(Slide, KeyedTransform,
                         testing::Values(KeyCase{1, 10, 0}, KeyCase{3, 10, 0}, KeyCase{4, 12.5, 0.5},
                                         KeyCase{5, 20, 1}, KeyCase{6, 32.5, 1}, KeyCase{7, 50, 1},
                                         KeyCase{9, 50, 1}));

TEST_F(MovieClipTest, APlayingKeyedChildMovesOnTheSameInstance) {
    auto door = clip("Door");
    stage().addChild(door);
    rt().step();
    door->gotoAndPlay("open");
    auto anim = childClip(*door, "anim");
    EXPECT_DOUBLE_EQ(anim->x, 0);
    for (int i = 0; i < 4; ++i) rt().step();
    ASSERT_EQ(door->currentFrame(), 6);
    EXPECT_EQ(childClip(*door, "anim"), anim);
    EXPECT_DOUBLE_EQ(anim->x, 90 * 0.75);  // halfway, quadOut
}

TEST_F(MovieClipTest, AFrameScriptMayDropItsOwnClip) {
    auto track = clip("Track");
    stage().addChild(track);
    rt().step();
    MovieClip* raw = track.get();
    raw->addFrameScript(2, [&] {
        stage().removeChild(raw);
        track.reset();
    });
    rt().step();
    EXPECT_FALSE(track);

    // The same from a goto called through a plain pointer.
    track = clip("Track");
    stage().addChild(track);
    raw = track.get();
    std::weak_ptr<MovieClip> watch = track;
    raw->addFrameScript(5, [&] {
        stage().removeChild(raw);
        track.reset();
        raw->name = "still valid until the script returns";
    });
    raw->gotoAndStop(5);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace runtime
