/*
 * Exercises the scene base class through two small scenes that record what happens to them.
 * Placing a scene on the stage runs init(); taking it off runs removed(), drops its pending
 * timers, tweens and timelines, and detaches the handlers it put on outside dispatchers. The tests
 * move the clock or dispatch events, then compare the recorded strings. Set-up happens once in a
 * scene's life, so a scene placed a second time stays idle.
 */
#include "game/core/Scene.h"

#include "runtime/events/Event.h"
#include "support/RuntimeFixture.h"

namespace {

// Records what its set-up, its timer, its tween and its timeline do.
class Probe : public lurkpaw::Scene {
public:
    Probe() : Scene("Probe") {}
    std::vector<std::string> log;

private:
    // Timer, tween and timeline all run out at 100 ms, so the expected log also pins their order
    // when they end together: timer, tween, timeline.
    void init() override {
        log.push_back("init");
        after(100, [this] { log.push_back("timer"); });
        auto dot = runtime::make<runtime::Sprite>();
        addChild(dot);
        tween(dot.get(), 100,
              {{{runtime::TweenProp::X, 50}}, 0, runtime::Ease::Linear, [this] { log.push_back("tween"); }});
        auto t = newTimeline();
        t->add(dot, 0, 100, {{{runtime::TweenProp::Y, 50}}, 0, runtime::Ease::Linear, [this] {
                                 log.push_back("timeline");
                             }});
    }
    void removed() override { log.push_back("removed"); }
};

class SceneTest : public testsupport::RuntimeFixture {};

TEST_F(SceneTest, SetsUpOnceWhenPlacedAndItsTimersActWhileShown) {
    auto p = runtime::make<Probe>();
    EXPECT_TRUE(p->log.empty()) << "nothing before it is placed";
    stage().addChild(p);
    rt().advance(200);
    EXPECT_EQ(p->log, (std::vector<std::string>{"init", "timer", "tween", "timeline"}));
}

TEST_F(SceneTest, NothingOfItsOwnActsOnceItHasLeftTheDisplayAndItIsSetUpOnlyOnce) {
    auto p = runtime::make<Probe>();
    stage().addChild(p);
    // Half of the 100 ms, so all three are still pending when the scene leaves; the 500 ms after
    // that would let them finish if they had survived.
    rt().advance(50);
    stage().removeChild(p.get());
    rt().advance(500);
    EXPECT_EQ(p->log, (std::vector<std::string>{"init", "removed"}));
    stage().addChild(p);
    rt().advance(500);
    EXPECT_EQ(p->log, (std::vector<std::string>{"init", "removed"})) << "placed again: no second set-up";
}

// Listens on a controller and the stage from its set-up, as the screens do.
class Listener : public lurkpaw::Scene {
public:
    // The controller is a plain pointer that keeps nothing alive, so quiet() and listenAgain() may
    // be called only while the controller exists.
    explicit Listener(runtime::EventDispatcher* controller) : Scene("Probe"), m_controller(controller) {}
    std::vector<std::string> heard;
    void quiet() { stopListening(*m_controller, "go", &Listener::onGo); }
    void listenAgain() { listenTo(*m_controller, "go", &Listener::onGo); }

private:
    void init() override {
        listenTo(*m_controller, "go", &Listener::onGo);
        listenTo(*m_controller, "go", &Listener::onGo);  // no second handler
        listenTo(*m_controller, "stop", &Listener::onStop);
        listenTo(runtime::Runtime::current().stage(), runtime::KeyboardEvent::KEY_DOWN, &Listener::onKey);
    }
    void onGo(runtime::Event&) { heard.push_back("go"); }
    void onStop(runtime::Event&) { heard.push_back("stop"); }
    void onKey(runtime::KeyboardEvent&) { heard.push_back("key"); }
    runtime::EventDispatcher* m_controller;
};

TEST_F(SceneTest, WhatItListensToOutsideItselfIsDroppedWhenItLeavesAndItIsFreed) {
    auto controller = runtime::make<runtime::EventDispatcher>();
    auto p = runtime::make<Listener>(controller.get());
    stage().addChild(p);
    // Although init() attached onGo twice, one dispatch must give a single "go".
    controller->dispatchEvent("go");
    controller->dispatchEvent("stop");
    rt().keyDown(runtime::KeyboardEvent::BACK);
    EXPECT_EQ(p->heard, (std::vector<std::string>{"go", "stop", "key"}));

    std::weak_ptr<Listener> watch = p;
    stage().removeChild(p.get());
    // This was the test's own reference; with the stage's gone too, a handler still holding the
    // scene would keep watch from expiring.
    p.reset();
    EXPECT_TRUE(watch.expired()) << "a handler left on the controller or the stage holds it";
    EXPECT_FALSE(controller->hasEventListener("go"));
    EXPECT_FALSE(controller->hasEventListener("stop"));
    EXPECT_FALSE(stage().hasEventListener(runtime::KeyboardEvent::KEY_DOWN));
}

TEST_F(SceneTest, AHandlerStoppedEarlyOrAttachedAgainIsDroppedOnce) {
    auto controller = runtime::make<runtime::EventDispatcher>();
    auto p = runtime::make<Listener>(controller.get());
    stage().addChild(p);
    p->quiet();
    controller->dispatchEvent("go");
    EXPECT_TRUE(p->heard.empty());
    // Each round must leave nothing behind: after three of them and one more attach, a dispatch is
    // heard once, not four times.
    for (int i = 0; i < 3; ++i) {
        p->listenAgain();
        p->quiet();
    }
    p->listenAgain();
    controller->dispatchEvent("go");
    EXPECT_EQ(p->heard, (std::vector<std::string>{"go"}));
    // Removal has to drop both the re-attached "go" and the "stop" that has been there since
    // init(), so neither dispatch adds to the log.
    stage().removeChild(p.get());
    controller->dispatchEvent("go");
    controller->dispatchEvent("stop");
    EXPECT_EQ(p->heard, (std::vector<std::string>{"go"}));
}

TEST_F(SceneTest, ASourceThatWentFirstIsSkippedOnRemoval) {
    auto controller = runtime::make<runtime::EventDispatcher>();
    auto p = runtime::make<Listener>(controller.get());
    stage().addChild(p);
    // The controller may go before the screens at the end of a run (the sanitizer build sees a
    // detach from a dead source).
    controller.reset();
    // Listener's pointer is dangling by now. Removal must pass over the dead source and still go
    // on to detach the key handler from the stage, which is alive.
    stage().removeChild(p.get());
    EXPECT_FALSE(stage().hasEventListener(runtime::KeyboardEvent::KEY_DOWN));
}

TEST_F(SceneTest, AChildBeingPlacedOrRemovedIsNotTheScene) {
    auto p = runtime::make<Probe>();
    stage().addChild(p);
    auto extra = runtime::make<runtime::Sprite>();
    // If the scene took its child's placing or removal for its own, the log would show a second
    // "init" or an early "removed", and the timers would be lost.
    p->addChild(extra);
    p->removeChild(extra.get());
    rt().advance(200);
    EXPECT_EQ(p->log, (std::vector<std::string>{"init", "timer", "tween", "timeline"}));
}

}  // namespace
