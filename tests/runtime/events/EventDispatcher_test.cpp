/*
 * Pins the rules for attaching, running and releasing event listeners. Small owners append their
 * names to a shared log when called, so a test can compare the order of calls with an expected
 * list. The two parameterised suites put a, screen and c on one button, let a handler interfere
 * during the first dispatch, then dispatch again to see what lasted. The Ownership tests use weak
 * pointers to see who keeps a listener's owner alive: a listener outside the owner's subtree does,
 * one on the owner or inside its subtree does not.
 */
#include "runtime/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using Log = std::vector<std::string>;

// A listener owner that writes its name when its handler runs, then does `then`.
class Owner : public Sprite {
public:
    // The log is kept by reference, so it must outlive the owner; tests declare it first for that
    // reason.
    Owner(Log& log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
    // The tag is logged before the hook runs, so whatever a nested dispatch logs comes after this
    // owner's own entry.
    void onEvent(Event& e) {
        m_log.push_back(m_tag);
        if (then) then(e);
    }
    void onOther(Event&) { m_log.push_back(m_tag + ".other"); }
    std::function<void(Event&)> then;

private:
    Log& m_log;
    std::string m_tag;
};

TEST(EventDispatcher, AHandlerIsItsOwnerAndMethod) {
    Log log;
    auto d = make<EventDispatcher>();
    auto a = make<Owner>(log, "a"), b = make<Owner>(log, "b");
    d->addEventListener("ping", a.get(), &Owner::onEvent);
    // The same type, owner and method a second time is a duplicate and adds nothing: the log below
    // is a, b and not a, a, b.
    d->addEventListener("ping", a.get(), &Owner::onEvent);
    d->addEventListener("ping", b.get(), &Owner::onEvent);
    d->dispatchEvent("ping");
    EXPECT_EQ(log, (Log{"a", "b"}));

    // Another method of the same owner, or the same method of another owner, is another handler.
    d->removeEventListener("ping", a.get(), &Owner::onOther);
    // Neither this removal nor the one above matches an attached handler, so both must leave a's
    // listener in place without complaint.
    d->removeEventListener("pong", a.get(), &Owner::onEvent);
    EXPECT_TRUE(d->hasListener("ping", a.get(), &Owner::onEvent));
    EXPECT_TRUE(d->hasListenersOf(a.get()));
    d->removeEventListener("ping", a.get(), &Owner::onEvent);
    // That was a's last handler here, so the dispatcher no longer counts a as an owner, while b's
    // listener on the same type is unaffected.
    EXPECT_FALSE(d->hasListenersOf(a.get()));
    EXPECT_FALSE(d->hasListener("ping", a.get(), &Owner::onEvent));
    log.clear();
    d->dispatchEvent("ping");
    EXPECT_EQ(log, (Log{"b"}));

    // Lambdas are told apart by their tokens: two attachments, two calls.
    int calls = 0;
    auto t1 = d->addListener("pong", [&](Event&) { ++calls; });
    // The token is dropped here, which does not detach the listener: it still runs in both
    // dispatches.
    d->addListener("pong", [&](Event&) { ++calls; });
    d->dispatchEvent("pong");
    d->removeListener("pong", t1);
    d->dispatchEvent("pong");
    // Two calls from the first dispatch and one from the second, after t1 has been removed, make
    // 3.
    EXPECT_EQ(calls, 3);
}

TEST(EventDispatcher, DispatchingOnAnObjectReachesOnlyItsOwnListeners) {
    auto parent = make<Sprite>(), child = make<Sprite>();
    parent->addChild(child);
    int atParent = 0, atChild = 0;
    parent->addListener("news", [&](Event&) { ++atParent; });
    child->addListener("news", [&](Event& e) {
        ++atChild;
        EXPECT_EQ(e.target(), child.get());
        EXPECT_EQ(e.currentTarget(), child.get());
    });
    // Even an event marked as bubbling stays at the child, so two dispatches give atChild 2 and
    // atParent 0.
    for (bool bubbles : {false, true}) {
        Event e("news", bubbles);
        child->dispatchEvent(e);
    }
    EXPECT_EQ(atChild, 2);
    EXPECT_EQ(atParent, 0);
}

TEST(EventDispatcher, PreventDefaultOnlyCancelsCancelableEvents) {
    auto d = make<EventDispatcher>();
    d->addListener("ask", [](Event& e) { e.preventDefault(); });
    // The second argument is the bubbling flag and the third the cancelable one, so only the
    // second event can be cancelled.
    Event plain("ask"), cancelable("ask", false, true);
    // The result tells the caller whether the default action may go ahead. It is true here
    // although the handler called preventDefault, because the event is not cancelable.
    EXPECT_TRUE(d->dispatchEvent(plain));
    EXPECT_FALSE(plain.isDefaultPrevented());
    EXPECT_FALSE(d->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRestAtThisObject) {
    Log log;
    auto d = make<EventDispatcher>();
    auto a = make<Owner>(log, "a"), b = make<Owner>(log, "b");
    // a is attached before b, so the stop takes effect while b is still waiting to be called.
    a->then = [](Event& e) { e.stopImmediatePropagation(); };
    d->addEventListener("ping", a.get(), &Owner::onEvent);
    d->addEventListener("ping", b.get(), &Owner::onEvent);
    d->dispatchEvent("ping");
    EXPECT_EQ(log, (Log{"a"}));
}

// At one object, listeners a, screen and c, in that order, on a button inside the screen (so
// the screen's own listener holds it weakly); a acts during the first of two dispatches.
struct World {
    // Declared first so that it is built before the owners that refer to it and destroyed after
    // them.
    Log log;
    std::shared_ptr<Owner> screen = make<Owner>(log, "screen");
    std::shared_ptr<Sprite> button = make<Sprite>();
    std::shared_ptr<Owner> a = make<Owner>(log, "a");
    std::shared_ptr<Owner> c = make<Owner>(log, "c");
    // Not attached at the start; it is the newcomer in the case that adds a listener during a
    // dispatch.
    std::shared_ptr<Owner> d = make<Owner>(log, "d");
};

// act runs from a's handler in the first dispatch. It is a plain function pointer, so a case can
// only use a lambda without captures and has to reach everything through the World. first and
// second are the logs expected from the two dispatches.
struct SnapshotCase {
    const char* name;
    void (*act)(World&);
    Log first, second;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter; without it a failure
// would print the raw bytes of the struct.
void PrintTo(const SnapshotCase& c, std::ostream* os) {
    *os << c.name;
}

class Snapshot : public testing::TestWithParam<SnapshotCase> {};

TEST_P(Snapshot, ListenersRunFromTheListTakenWhenTheEventArrives) {
    World w;
    // Puts the button in the screen's subtree, which is what makes the screen's listener weak.
    // Without this the listener would keep the screen alive and the cases that drop it would still
    // log it.
    w.screen->addChild(w.button);
    w.button->addEventListener("ping", w.a.get(), &Owner::onEvent);
    w.button->addEventListener("ping", w.screen.get(), &Owner::onEvent);
    w.button->addEventListener("ping", w.c.get(), &Owner::onEvent);
    bool acted = false;
    w.a->then = [&](Event&) {
        // The change is made once, so the second dispatch shows the list it left behind and not a
        // further change.
        if (!acted) GetParam().act(w);
        acted = true;
    };
    w.button->dispatchEvent("ping");
    EXPECT_EQ(w.log, GetParam().first);
    w.log.clear();
    w.button->dispatchEvent("ping");
    EXPECT_EQ(w.log, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    EventDispatcher, Snapshot,
    testing::Values(
        SnapshotCase{"RemovedStillRunsThisTime",
                     [](World& w) { w.button->removeEventListener("ping", w.screen.get(), &Owner::onEvent); },
                     {"a", "screen", "c"},
                     {"a", "c"}},
        SnapshotCase{"AddedRunsFromTheNext",
                     [](World& w) { w.button->addEventListener("ping", w.d.get(), &Owner::onEvent); },
                     {"a", "screen", "c"},
                     {"a", "screen", "c", "d"}},
        SnapshotCase{"RemovedWithItsOwnerGoneDoesNotRun",
                     [](World& w) {
                         // Removal must come before the reset, since it needs the screen's
                         // address. On its own it would not stop this dispatch, as the first case
                         // shows.
                         w.button->removeEventListener("ping", w.screen.get(), &Owner::onEvent);
                         // This was the last strong reference, so the screen dies here. The list
                         // taken for the running dispatch still has its entry, but there is no
                         // owner left to call, which leaves a, c.
                         w.screen.reset();
                     },
                     {"a", "c"},
                     {"a", "c"}},
        SnapshotCase{"AttachedWithItsOwnerGoneDoesNotRun",
                     [](World& w) { w.screen.reset(); },
                     {"a", "c"},
                     {"a", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same three listeners, the screen's attached once. fromA and fromScreen act during the
// first dispatch, from a's handler and from the screen's own.
struct OnceCase {
    const char* name;
    // A null pointer here or in fromScreen means that handler only logs its name.
    void (*fromA)(World&, Event&);
    void (*fromScreen)(World&, Event&);
    Log first, second;
};

void PrintTo(const OnceCase& c, std::ostream* os) {
    *os << c.name;
}

class Once : public testing::TestWithParam<OnceCase> {};

// The outer and nested dispatches share one log, so the expected lists show how they interleave.
// When the screen dispatches from its own call, the outer run logs a and screen, the nested one a
// and c, and the outer one ends with c: a, screen, a, c, c. The screen is absent from the nested
// part because it is already spent.
TEST_P(Once, AOnceHandlerRunsForOneDispatchAndIsGone) {
    World w;
    w.screen->addChild(w.button);
    w.button->addEventListener("ping", w.a.get(), &Owner::onEvent);
    w.button->addEventListener("ping", w.screen.get(), &Owner::onEvent, {.once = true});
    w.button->addEventListener("ping", w.c.get(), &Owner::onEvent);
    bool aActed = false, screenActed = false;
    w.a->then = [&](Event& e) {
        if (!aActed && GetParam().fromA) {
            // Set before the call, unlike in the Snapshot test, because fromA may dispatch ping
            // again and re-enter this handler; set afterwards, the nested call would dispatch once
            // more and never end.
            aActed = true;
            GetParam().fromA(w, e);
        }
    };
    w.screen->then = [&](Event& e) {
        if (!screenActed && GetParam().fromScreen) {
            // Also set first: a case may attach the screen again without once, so this handler can
            // run a second time.
            screenActed = true;
            GetParam().fromScreen(w, e);
        }
    };
    w.button->dispatchEvent("ping");
    EXPECT_EQ(w.log, GetParam().first);
    w.log.clear();
    w.button->dispatchEvent("ping");
    EXPECT_EQ(w.log, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    EventDispatcher, Once,
    testing::Values(
        OnceCase{"RunsOnceThenIsDetached", nullptr, nullptr, {"a", "screen", "c"}, {"a", "c"}},
        // A nested dispatch from an earlier handler reaches it first; the outer one then skips it.
        OnceCase{"NestedInAnEarlierHandler",
                 [](World& w, Event&) { w.button->dispatchEvent("ping"); },
                 nullptr,
                 {"a", "a", "screen", "c", "c"},
                 {"a", "c"}},
        OnceCase{"DispatchedAgainFromItsOwnCall",
                 nullptr,
                 [](World& w, Event&) { w.button->dispatchEvent("ping"); },
                 {"a", "screen", "a", "c", "c"},
                 {"a", "c"}},
        // It is off the list before it runs, so attaching it again from its call is a new handler.
        OnceCase{
            "AttachedAgainFromItsOwnCall",
            nullptr,
            [](World& w, Event&) { w.button->addEventListener("ping", w.screen.get(), &Owner::onEvent); },
            {"a", "screen", "c"},
            {"a", "c", "screen"}},
        OnceCase{
            "RemovedBeforeItIsReachedStillRunsThisTime",
            [](World& w, Event&) { w.button->removeEventListener("ping", w.screen.get(), &Owner::onEvent); },
            nullptr,
            {"a", "screen", "c"},
            {"a", "c"}},
        // Not called, so not spent: it waits for the next dispatch.
        OnceCase{"SkippedByStopImmediatePropagation",
                 [](World&, Event& e) { e.stopImmediatePropagation(); },
                 nullptr,
                 {"a"},
                 {"a", "screen", "c"}},
        OnceCase{"OwnerGoneBeforeItIsReached",
                 [](World& w, Event&) { w.screen.reset(); },
                 nullptr,
                 {"a", "c"},
                 {"a", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventDispatcher, OnceAppliesToLambdasAndTheFirstAttachmentsOptionsStand) {
    auto d = make<EventDispatcher>();
    int calls = 0;
    d->addListener("pong", [&](Event&) { ++calls; }, {.once = true});
    d->dispatchEvent("pong");
    d->dispatchEvent("pong");
    EXPECT_EQ(calls, 1);
    // The spent listener is really taken off the list, not just skipped when its turn comes.
    EXPECT_FALSE(d->hasEventListener("pong"));

    Log log;
    auto a = make<Owner>(log, "a");
    d->addEventListener("ping", a.get(), &Owner::onEvent);
    // A duplicate is ignored together with its options. Had it turned the first attachment into a
    // once listener, the second dispatch would be silent and the log would hold a single a.
    d->addEventListener("ping", a.get(), &Owner::onEvent, {.once = true});
    d->dispatchEvent("ping");
    d->dispatchEvent("ping");
    EXPECT_EQ(log, (Log{"a", "a"})) << "attaching it again, as once, changes nothing";
}

// A screen that may listen on a controller from its constructor, as the game's screens do.
class Screen : public Sprite {
public:
    // With a controller the listener is attached before make has returned a shared_ptr, so the
    // dispatcher must accept an owner that is still being constructed.
    explicit Screen(EventDispatcher* controller = nullptr) {
        if (controller) controller->addEventListener("go", this, &Screen::onGo);
    }
    void onGo(Event&) { ++gos; }
    void onKey(KeyboardEvent& e) { keys.push_back(e.keyCode); }
    void onTap(MouseEvent&) { ++taps; }
    int gos = 0;
    int taps = 0;
    std::vector<int> keys;
};

using Ownership = testsupport::RuntimeFixture;

// The controller and the stage lie outside both screens' subtrees, so their listeners hold the
// screens strongly. One screen attached itself in its constructor and the other was attached once
// complete; both must be held alike.
TEST_F(Ownership, AListenerOutsideItsOwnersSubtreeKeepsARemovedOwnerAlive) {
    auto controller = make<EventDispatcher>();
    auto fromConstructor = make<Screen>(controller.get());
    auto attachedLater = make<Screen>();
    controller->addEventListener("go", attachedLater.get(), &Screen::onGo);
    // This screen now has two outside listeners, and both have to be removed before it can go.
    stage().addEventListener(KeyboardEvent::KEY_DOWN, attachedLater.get(), &Screen::onKey);
    stage().addChild(fromConstructor);
    stage().addChild(attachedLater);

    std::weak_ptr<Screen> first = fromConstructor, second = attachedLater;
    // Once the stage and the local pointers let go, only the listeners keep the screens alive.
    stage().removeChildren();
    fromConstructor.reset();
    attachedLater.reset();
    // These are assertions that stop the test, because the lines below dereference what lock
    // returns.
    ASSERT_FALSE(first.expired());
    ASSERT_FALSE(second.expired());

    controller->dispatchEvent("go");
    rt().keyDown(KeyboardEvent::BACK);
    EXPECT_EQ(first.lock()->gos, 1);
    EXPECT_EQ(second.lock()->gos, 1);
    EXPECT_EQ(second.lock()->keys, (std::vector<int>{KeyboardEvent::BACK}));

    // Removing the handler lets go.
    controller->removeEventListener("go", first.lock().get(), &Screen::onGo);
    EXPECT_TRUE(first.expired());
    controller->removeEventListener("go", second.lock().get(), &Screen::onGo);
    stage().removeEventListener(KeyboardEvent::KEY_DOWN, second.lock().get(), &Screen::onKey);
    EXPECT_TRUE(second.expired());
}

// A parent owns its children, so a strong listener on a child, or on the screen itself, would
// close a cycle and the screen would never be freed.
TEST_F(Ownership, AListenerOnTheOwnerOrItsDescendantsHoldsItWeakly) {
    auto screen = make<Screen>();
    auto button = make<Sprite>();
    auto lateButton = make<Sprite>();
    screen->addChild(button);
    screen->addEventListener("go", screen.get(), &Screen::onGo);
    button->addEventListener(MouseEvent::CLICK, screen.get(), &Screen::onTap);
    // Attached while the button belonged to nothing; it joins the screen afterwards.
    lateButton->addEventListener(MouseEvent::CLICK, screen.get(), &Screen::onTap);
    // Joining the subtree must weaken a hold that was taken while the button was outside it;
    // otherwise the expiry check at the end would fail.
    screen->addChild(lateButton);
    stage().addChild(screen);

    std::weak_ptr<Screen> watch = screen;
    lateButton.reset();
    button.reset();
    stage().removeChild(screen.get());
    screen.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(Ownership, AListenerAttachedOffStageIsDecidedWhereItLands) {
    // A panel made apart and shown beside the screen, not inside it: it holds the screen.
    auto screen = make<Screen>();
    auto hud = make<Sprite>();
    hud->addEventListener("go", screen.get(), &Screen::onGo);
    stage().addChild(screen);
    // The panel becomes a sibling of the screen. Being on the same stage is not enough to weaken
    // the listener; only a place under its owner is.
    stage().addChild(hud);
    std::weak_ptr<Screen> watch = screen;
    stage().removeChild(screen.get());
    screen.reset();
    ASSERT_FALSE(watch.expired());
    hud->dispatchEvent("go");
    EXPECT_EQ(watch.lock()->gos, 1);
}

// Dispatching must keep its target alive until the last listener has returned, even when an
// earlier one releases it.
TEST_F(Ownership, AHandlerMayDropTheObjectItIsDispatchedOn) {
    auto screen = make<Screen>();
    auto button = make<Sprite>();
    button->name = "button";
    screen->addChild(button);
    stage().addChild(screen);
    Sprite* raw = button.get();
    std::weak_ptr<Sprite> watch = button;
    // From here the screen's child list is the only owner of the button, so dropping the screen
    // drops the button too.
    button.reset();

    std::string seenByTheNext;
    raw->addListener("go", [&](Event&) {
        stage().removeChild(screen.get());
        screen.reset();
    });
    raw->addListener("go",
                     [&](Event& e) { seenByTheNext = static_cast<DisplayObject*>(e.currentTarget())->name; });
    // The first listener frees the screen while this call is running. The second still reads the
    // button's name from the live object, and the button goes only when the call is over, so raw
    // must not be used after this line.
    raw->dispatchEvent("go");
    EXPECT_EQ(seenByTheNext, "button");
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace runtime
