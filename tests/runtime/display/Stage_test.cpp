#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/display/Shape.h"
#include "support/CountingRenderer.h"
#include "support/RuntimeFixture.h"

// Main (tests/fixtures/library/basic.xml) covers the stage with its background and holds a
// ring at (100, 100) (a 100 x 100 circle, stroke only, radius 45 around (50, 50)), the door
// at (400, 200) (a 60 x 40 box while idle), a button at (600, 60) and a text field at (20, 420).

namespace runtime {
namespace {

using Log = std::vector<std::string>;

// Gives the name of a display object, or its class name when the name is empty. A null pointer or
// a dispatcher that is not a display object fails the cast and gives "?".
std::string tagOf(const EventDispatcher* d) {
    auto* o = dynamic_cast<const DisplayObject*>(d);
    if (!o) return "?";
    return o->name.empty() ? o->className() : o->name;
}

class StageTest : public testsupport::RuntimeFixture {
protected:
    // A sprite showing the fixture's 60 x 40 box at (x, y).
    std::shared_ptr<Sprite> boxSprite(const std::string& name, double x, double y) {
        auto s = make<Sprite>();
        s->name = name;
        s->x = x;
        s->y = y;
        // The shape gets no name of its own. A hit on its pixels is reported as the sprite around
        // it, which is the name the tests look for.
        s->addChild(make<Shape>(rt().art().get("basic/box.svg")));
        return s;
    }
    // Logs under currentTarget, the object whose listener is running, so a bubbling event leaves
    // one entry for each recorded object it passes. The type is captured by copy because the list
    // may be a temporary that is gone when the event arrives.
    void record(DisplayObject& o, const std::vector<std::string>& types) {
        for (auto& t : types)
            o.addListener(t, [this, t](Event& e) { log.push_back(t + "@" + tagOf(e.currentTarget())); });
    }
    std::string targetAt(double x, double y) { return tagOf(stage().hitTarget({x, y})); }

    Log log;
};

struct HitCase {
    double x, y;
    const char* target;
};

// GoogleTest finds this function through the argument's namespace and uses it to describe the case
// in its messages.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
}

class HitTest : public StageTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TapsHitDrawnPixelsNotBoxes) {
    showMain();
    EXPECT_EQ(targetAt(GetParam().x, GetParam().y), GetParam().target);
}

// The ring's centre is at (100 + 50, 100 + 50) = (150, 150), so (150, 105) is exactly 45 above it,
// on the circle's radius. The point (102, 102) is about 68 from the centre: outside the circle,
// though inside its 100 x 100 box.
INSTANTIATE_TEST_SUITE_P(Main, HitTest,
                         testing::Values(HitCase{150, 105, "ring"},   // on the stroke
                                         HitCase{150, 150, "Main"},   // the ring's empty middle
                                         HitCase{102, 102, "Main"},   // the corner of its box
                                         HitCase{430, 220, "idle"},   // the door's own child clip
                                         HitCase{610, 70, "button"},  // a button takes the tap itself
                                         HitCase{40, 440, "Main"}));  // text takes no taps

TEST_F(StageTest, HiddenObjectsAndTheirChildrenTakeNoTaps) {
    auto main = showMain();
    main->getChildByName("door")->visible = false;
    EXPECT_EQ(targetAt(430, 220), "Main");
    main->getChildByName("ring")->visible = false;
    EXPECT_EQ(targetAt(150, 105), "Main");
    // Until now Main's background caught what the hidden children let through. Hiding Main removes
    // its whole subtree from the search, so even the button, whose own flag is untouched, gives
    // way to the stage.
    main->visible = false;
    EXPECT_EQ(targetAt(610, 70), "Stage");
}

TEST_F(StageTest, ObjectsThatTakeNoTapsLetThemThrough) {
    // Both boxes cover x 100 to 160 and y 100 to 140; the one added later lies on top and is asked
    // first.
    auto under = boxSprite("under", 100, 100), over = boxSprite("over", 100, 100);
    stage().addChild(under);
    stage().addChild(over);
    EXPECT_EQ(targetAt(120, 120), "over");
    over->mouseEnabled = false;
    EXPECT_EQ(targetAt(120, 120), "under");
    under->mouseEnabled = false;
    EXPECT_EQ(targetAt(120, 120), "Stage");

    // A container that keeps its children's taps takes them itself.
    auto panel = make<Sprite>();
    panel->name = "panel";
    panel->addChild(boxSprite("inner", 300, 300));
    stage().addChild(panel);
    EXPECT_EQ(targetAt(320, 320), "inner");
    // The panel draws nothing itself: the pixels that are hit still belong to inner, and only the
    // reported target changes.
    panel->mouseChildren = false;
    EXPECT_EQ(targetAt(320, 320), "panel");
}

// Scales multiply down a chain of clips: 103 at the largest a library allows overflow to
// infinity, whose inverse is NaN and sent a tap's lookup outside the hit mask. Such an object, a
// flat one (scale 0 has no inverse) or one at NaN draws nothing and takes no taps.
struct Broken {
    const char* name;
    void (*spoil)(std::vector<Sprite*>& chain);  // from the outermost to the one holding the art
};

class BrokenTransform : public StageTest, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenTransform, DrawsNothingAndTakesNoTaps) {
    stage().addChild(boxSprite("under", 100, 100));
    auto top = make<Sprite>();
    top->name = "broken";
    top->x = top->y = 100;
    std::vector<Sprite*> chain{top.get()};
    for (int i = 0; i < 103; ++i) {
        auto link = make<Sprite>();
        chain.back()->addChild(link);
        chain.push_back(link.get());
    }
    chain.back()->addChild(make<Shape>(rt().art().get("basic/box.svg")));
    stage().addChild(top);
    testsupport::CountingRenderer screen;
    rt().render(screen);
    EXPECT_EQ(screen.quads, 2);
    EXPECT_TRUE(top->contains(stage().hitTarget({120, 120})));

    GetParam().spoil(chain);
    screen.quads = 0;
    rt().render(screen);
    EXPECT_EQ(screen.quads, 1) << "only the one beneath is drawn";
    EXPECT_EQ(targetAt(120, 120), "under");
    for (Point p : {Point{100, 100}, Point{0, 0}, Point{400, 240}, Point{-1e300, 1e300}})
        EXPECT_FALSE(top->contains(stage().hitTarget(p))) << p.x << "," << p.y;
    tap(120, 120);  // no crash, no read outside a mask
}

INSTANTIATE_TEST_SUITE_P(
    Stage, BrokenTransform,
    testing::Values(Broken{"Overflow",
                           [](std::vector<Sprite*>& chain) {
                               for (Sprite* s : chain) s->scaleX = s->scaleY = 1000;
                           }},
                    Broken{"Flat", [](std::vector<Sprite*>& chain) { chain[5]->scaleY = 0; }},
                    Broken{"NaN", [](std::vector<Sprite*>& chain) { chain.back()->x = std::nan(""); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, ATapTravelsThePathFixedAtThePress) {
    auto screen = make<Sprite>(), panel = make<Sprite>();
    screen->name = "screen";
    panel->name = "panel";
    auto target = boxSprite("target", 100, 100);
    panel->addChild(target);
    screen->addChild(panel);
    stage().addChild(screen);
    const Log types{MouseEvent::MOUSE_DOWN, MouseEvent::TOUCH_BEGIN, MouseEvent::MOUSE_UP, MouseEvent::CLICK};
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(target.get()), static_cast<DisplayObject*>(panel.get()),
          static_cast<DisplayObject*>(screen.get()), static_cast<DisplayObject*>(&stage())})
        record(*o, types);
    // After panel.reset() below, the test holds the panel only through this plain pointer, and the
    // target's handler takes it out of the screen during mouseDown. The log still expects the
    // panel to hear the later events, so the path of the press has to keep it alive until the
    // click is done.
    Sprite* raw = panel.get();
    target->addListener(MouseEvent::MOUSE_DOWN, [&](Event&) { screen->removeChild(raw); });
    std::vector<EventDispatcher*> clickTargets;
    stage().addListener(MouseEvent::CLICK, [&](Event& e) { clickTargets.push_back(e.target()); });
    panel.reset();

    tap(120, 120);
    EXPECT_EQ(log, (Log{"mouseDown@target", "mouseDown@panel", "mouseDown@screen", "mouseDown@Stage",
                        "touchBegin@target", "touchBegin@panel", "touchBegin@screen", "touchBegin@Stage",
                        // The release lands where the target used to be.
                        "mouseUp@Stage", "click@target", "click@panel", "click@screen", "click@Stage"}));
    // The click names the pressed object as its target, although that object is off the stage by
    // then.
    EXPECT_EQ(clickTargets, (std::vector<EventDispatcher*>{target.get()}));
    EXPECT_EQ(target->stage(), nullptr);
}

// A finger is wider than a pixel: a press that answers nothing goes to the one thing in reach
// that answers taps. Boxes a (100..160 x 100..140) and b (172..232), 12 apart, both listen.
struct FingerCase {
    const char* name;
    Point at;
    const char* tapped;  // "" for nothing
};

void PrintTo(const FingerCase& c, std::ostream* os) {
    *os << c.name;
}

class FingerSlop : public StageTest, public testing::WithParamInterface<FingerCase> {
protected:
    void SetUp() override {
        StageTest::SetUp();
        for (auto& [name, x] : {std::pair{"a", 100.0}, std::pair{"b", 172.0}}) {
            auto box = boxSprite(name, x, 100);
            box->addListener(MouseEvent::CLICK, [this, n = std::string(name)](Event&) { tapped += n; });
            stage().addChild(box);
        }
        stage().addChild(boxSprite("plain", 400, 100));  // takes no taps: nothing to reach
        stage().addListener(MouseEvent::CLICK, [this](Event&) { ++charged; });
    }
    std::string tapped;
    int charged = 0;
};

TEST_P(FingerSlop, AMissGoesToTheOneThingInReach) {
    auto& c = GetParam();
    EXPECT_EQ(stage().answersTapAt(c.at), *c.tapped != 0) << "the pointer's hand agrees with the tap";
    tap(c.at.x, c.at.y);
    EXPECT_EQ(tapped, c.tapped);
    EXPECT_EQ(charged, 1) << "every tap still reaches the stage";
}

INSTANTIATE_TEST_SUITE_P(Stage, FingerSlop,
                         testing::Values(FingerCase{"OnIt", {130, 120}, "a"},
                                         FingerCase{"JustLeftOfIt", {95, 120}, "a"},
                                         FingerCase{"JustBelowIt", {130, 148}, "a"},
                                         FingerCase{"TenUnitsOff", {130, 149.5}, "a"},
                                         FingerCase{"BeyondTheSlop", {130, 153}, ""},
                                         FingerCase{"BetweenTwoIsAGuess", {166, 120}, ""},
                                         FingerCase{"NearerTheSecondButBothInReach", {169, 120}, ""},
                                         FingerCase{"BesideSomethingDeaf", {395, 120}, ""},
                                         FingerCase{"FarFromEverything", {300, 300}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, WhatCoversAThingHidesItFromTheSlopToo) {
    auto box = boxSprite("box", 100, 100);
    int taps = 0;
    box->addListener(MouseEvent::CLICK, [&](Event&) { ++taps; });
    stage().addChild(box);
    auto cover = make<Sprite>();
    cover->addChild(boxSprite("cover1", 100, 100));
    cover->addChild(boxSprite("cover2", 100, 130));  // over the box and 30 units below it
    stage().addChild(cover);
    tap(130, 172);  // 2 below the cover, within reach of nothing but the cover
    tap(130, 145);  // on the cover, a few units below the box
    EXPECT_EQ(taps, 0);
    cover->visible = false;
    tap(130, 145);
    EXPECT_EQ(taps, 1);
}

// A button shows its down state while the pointer's target is the button it was pressed on.
TEST_F(StageTest, APressWithinReachIsOnTheButtonUntilThePointerLeavesTheReach) {
    auto main = showMain();
    auto* button = main->getChildByName("button");
    ASSERT_TRUE(button);
    int taps = 0;
    button->addListener(MouseEvent::CLICK, [&](Event&) { ++taps; });
    stage().pointerDown({596, 80});  // 4 left of its 60 x 40 box
    EXPECT_EQ(stage().pressedTarget(), button);
    EXPECT_EQ(stage().pointerTarget(), button);
    stage().pointerMove({560, 80});
    EXPECT_NE(stage().pointerTarget(), button) << "moved out of reach";
    stage().pointerMove({597, 80});
    EXPECT_EQ(stage().pointerTarget(), button) << "back within reach";
    stage().pointerUp({597, 80});
    EXPECT_EQ(taps, 0) << "it went further than a tap goes: a drag";
    tap(597, 80);
    EXPECT_EQ(taps, 1);
}

// The panel's listener, for the case that removes it before the event gets there.
EventDispatcher::Token panelToken = 0;

// One row of the propagation table. Either function may be null, in which case that handler only
// logs. They are plain function pointers, so the lambdas in the table cannot capture anything;
// that is why the panel's token is kept in a global.
struct PropagationCase {
    const char* name;
    void (*firstAtTarget)(Event&, DisplayObject& panel);
    void (*atPanel)(Event&);
    Log expected;
};

void PrintTo(const PropagationCase& c, std::ostream* os) {
    *os << c.name;
}

class Propagation : public StageTest, public testing::WithParamInterface<PropagationCase> {};

TEST_P(Propagation, StopsWhereTheHandlersSay) {
    auto panel = make<Sprite>();
    panel->name = "panel";
    auto target = boxSprite("target", 100, 100);
    panel->addChild(target);
    stage().addChild(panel);
    auto& c = GetParam();
    // Logs before it runs the case's action, so "target1" is in every expected list. The second
    // listener on the same object shows the difference between the two stops: stopPropagation
    // still lets it run, stopImmediatePropagation does not.
    target->addListener(MouseEvent::CLICK, [&](Event& e) {
        log.push_back("target1");
        if (c.firstAtTarget) c.firstAtTarget(e, *panel);
    });
    target->addListener(MouseEvent::CLICK, [&](Event&) { log.push_back("target2"); });
    // The token has to be stored before the tap, since the RemovedAhead case reads it while the
    // click is being dispatched.
    panelToken = panel->addListener(MouseEvent::CLICK, [&](Event& e) {
        log.push_back("panel");
        if (c.atPanel) c.atPanel(e);
    });
    stage().addListener(MouseEvent::CLICK, [&](Event& e) {
        log.push_back(e.isDefaultPrevented() ? "stage(prevented)" : "stage");
    });
    tap(120, 120);
    EXPECT_EQ(log, c.expected);
}

// The last argument names each test after its row, so the names must be unique and made only of
// characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Stage, Propagation,
    testing::Values(
        PropagationCase{"Bubbles", nullptr, nullptr, {"target1", "target2", "panel", "stage"}},
        PropagationCase{"StopAtTarget",
                        [](Event& e, DisplayObject&) { e.stopPropagation(); },
                        nullptr,
                        {"target1", "target2"}},
        PropagationCase{"StopImmediateAtTarget",
                        [](Event& e, DisplayObject&) { e.stopImmediatePropagation(); },
                        nullptr,
                        {"target1"}},
        PropagationCase{
            "StopAtPanel", nullptr, [](Event& e) { e.stopPropagation(); }, {"target1", "target2", "panel"}},
        PropagationCase{"PreventDefault",
                        [](Event& e, DisplayObject&) { e.preventDefault(); },
                        nullptr,
                        {"target1", "target2", "panel", "stage(prevented)"}},
        // A listener removed from an object the event has not reached yet does not run there.
        PropagationCase{
            "RemovedAhead",
            [](Event&, DisplayObject& panel) { panel.removeListener(MouseEvent::CLICK, panelToken); },
            nullptr,
            {"target1", "target2", "stage"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One gesture: the moves are sent in order between the press and the release, and may be empty.
// The flag tells whether a click is expected.
struct SlopCase {
    const char* name;
    std::vector<Point> moves;  // after the press at (300, 300)
    Point release;
    bool tap;
};

void PrintTo(const SlopCase& c, std::ostream* os) {
    *os << c.name;
}

class Slop : public StageTest, public testing::WithParamInterface<SlopCase> {};

TEST_P(Slop, AReleaseFarFromThePressIsNotATap) {
    auto main = showMain();
    int clicks = 0, ups = 0;
    main->addListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    main->addListener(MouseEvent::MOUSE_UP, [&](Event&) { ++ups; });
    rt().pointerDown(300, 300);
    for (auto p : GetParam().moves) rt().pointerMove(p.x, p.y);
    rt().pointerUp(GetParam().release.x, GetParam().release.y);
    // Only the click depends on the distance; mouseUp is expected exactly once in each case.
    EXPECT_EQ(clicks, GetParam().tap ? 1 : 0);
    EXPECT_EQ(ups, 1);
}

// The offset (6, 8) is a distance of 10 and still a tap, while 13 to the side is not. AwayAndBack
// ends where it began but strayed 30 on the way, so the whole path of the pointer counts and not
// just its end.
INSTANTIATE_TEST_SUITE_P(Stage, Slop,
                         testing::Values(SlopCase{"Still", {}, {300, 300}, true},
                                         SlopCase{"WithinSlop", {{306, 306}}, {306, 308}, true},
                                         SlopCase{"BeyondSlop", {}, {313, 300}, false},
                                         SlopCase{"AwayAndBack", {{330, 300}}, {300, 300}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, LeavingAPressedObjectSendsMouseOut) {
    auto main = showMain();
    auto* ring = main->getChildByName("ring");
    record(*ring, {MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OUT});
    record(*main, {MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OUT});
    rt().pointerDown(150, 105);
    rt().pointerMove(150, 107);  // still on the stroke
    EXPECT_TRUE(log.empty());
    rt().pointerMove(150, 150);  // into the empty middle: over Main only
    // The ring's mouseOut bubbles up to Main. Its rollOut does not, and Main gets none of its own
    // because the pointer is still over it.
    EXPECT_EQ(log, (Log{"mouseOut@ring", "mouseOut@Main", "rollOut@ring"}));
    rt().pointerUp(150, 150);
}

TEST_F(StageTest, DraggingKeepsTheGrabOffsetWithinTheBounds) {
    auto panel = make<Sprite>();
    panel->x = 100;
    auto piece = boxSprite("piece", 20, 20);
    panel->addChild(piece);
    stage().addChild(panel);
    piece->addListener(MouseEvent::MOUSE_DOWN, [&](Event&) {
        piece->startDrag(false, Rect{0, 0, 200, 100});
    });

    rt().pointerDown(130, 30);  // 10, 10 into the piece
    // In the panel's space, which starts at x 100, the pointer is at (50, 60). Less the grab
    // offset of (10, 10), that puts the piece at (40, 50).
    rt().pointerMove(150, 60);
    EXPECT_DOUBLE_EQ(piece->x, 40);  // in the panel's space
    EXPECT_DOUBLE_EQ(piece->y, 50);
    // Unbounded, the piece would go to (890, -60); each coordinate is held to the rectangle on its
    // own, giving (200, 0).
    rt().pointerMove(1000, -50);
    EXPECT_DOUBLE_EQ(piece->x, 200);
    EXPECT_DOUBLE_EQ(piece->y, 0);
    piece->stopDrag();
    // The pointer is still down, so this move shows that stopDrag ends the drag without waiting
    // for a release.
    rt().pointerMove(150, 60);
    rt().pointerUp(150, 60);
    EXPECT_DOUBLE_EQ(piece->x, 200);

    // Locked to the centre: the piece's origin follows the pointer.
    rt().pointerDown(310, 20);
    // The press has already run the piece's own mouseDown handler, which began a drag that keeps
    // the offset. This call takes its place, so (180, 45) on the stage becomes (80, 45) in the
    // panel, with no offset taken off.
    piece->startDrag(true, Rect{0, 0, 200, 100});
    rt().pointerMove(180, 45);
    EXPECT_DOUBLE_EQ(piece->x, 80);
    EXPECT_DOUBLE_EQ(piece->y, 45);
}

TEST_F(StageTest, APressStillHeldWhenTheRuntimeEndsLetsTheTreeGo) {
    auto piece = boxSprite("piece", 100, 100);
    stage().addChild(piece);
    std::weak_ptr<Sprite> watch = piece;
    // From here the test has only the weak pointer, so it expires as soon as neither the tree nor
    // the held press owns the piece.
    piece.reset();
    rt().pointerDown(120, 120);
    // The runtime ends with no pointerUp sent, so whatever the press still holds has to be let go
    // by the shutdown itself.
    restart();
    EXPECT_TRUE(watch.expired());
}

TEST_F(StageTest, TheBackKeyGoesToTheStage) {
    auto main = showMain();
    std::vector<int> atStage;
    stage().addListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        // The cast is unchecked and relies on keyDown events being KeyboardEvent objects.
        atStage.push_back(static_cast<KeyboardEvent&>(e).keyCode);
        EXPECT_EQ(e.target(), &stage());
    });
    // Main is on the stage as its child, so this flag would show a key event that was sent down
    // into the tree.
    bool atMain = false;
    main->addListener(KeyboardEvent::KEY_DOWN, [&](Event&) { atMain = true; });
    rt().keyDown(KeyboardEvent::BACK);
    EXPECT_EQ(atStage, (std::vector<int>{KeyboardEvent::BACK}));
    EXPECT_FALSE(atMain);
}

}  // namespace
}  // namespace runtime
