/*
 * Places a small scene on a bare stage, without the game, and reads from its log when its set-up,
 * its timed actions and its removal took place. Time moves by rt().advance() alone: the timer,
 * tween and timeline begun in init() take 100 ms each, so 200 ms passes them all and 50 ms none.
 */
#include "game/core/Scene.h"

#include "support/RuntimeFixture.h"

namespace {

// Records what its set-up, its timer, its tween and its timeline do.
class Probe : public lurkpaw::Scene {
public:
    Probe() : Scene("Probe") {}
    std::vector<std::string> log;

private:
    // All three actions fall due at the same 100 ms, and the tests compare whole lists, so they
    // also fix the order timer, tween, timeline.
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
    // Halfway to the 100 ms, so all three are pending when the scene goes; the 500 ms after that
    // would let a survivor write to the log.
    rt().advance(50);
    stage().removeChild(p.get());
    rt().advance(500);
    EXPECT_EQ(p->log, (std::vector<std::string>{"init", "removed"}));
    stage().addChild(p);
    rt().advance(500);
    EXPECT_EQ(p->log, (std::vector<std::string>{"init", "removed"})) << "placed again: no second set-up";
}

TEST_F(SceneTest, AChildBeingPlacedOrRemovedIsNotTheScene) {
    auto p = runtime::make<Probe>();
    stage().addChild(p);
    auto extra = runtime::make<runtime::Sprite>();
    // A second "init", a "removed" or a missing timed entry in the list would show that the
    // child's coming and going was taken for the scene's own.
    p->addChild(extra);
    p->removeChild(extra.get());
    rt().advance(200);
    EXPECT_EQ(p->log, (std::vector<std::string>{"init", "timer", "tween", "timeline"}));
}

}  // namespace
