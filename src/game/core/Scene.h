#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/time/Timers.h"
#include "runtime/time/Tween.h"

namespace lurkpaw {

// A screen, overlay or level scene: set up once when it is first placed on the display, and its
// own timers and tweens stopped whenever it leaves it. A delay that fired after the screen had
// gone would act for a game that has moved on (a next level after a game over, say).
class Scene : public runtime::MovieClip {
public:
    explicit Scene(const std::string& symbol);
    // For drawn symbols that name the class as their base.
    explicit Scene(const runtime::Symbol& symbol);

protected:
    // The set-up, run once, when the scene is first placed on the display.
    virtual void init() {}
    // Runs when the scene leaves the display, after its own timers and tweens are stopped.
    virtual void removed() {}

    // A one-shot timer owned by the scene; it never fires once the scene has left the display.
    runtime::TimerHandle after(double ms, std::function<void()> fn);
    // A tween of the scene or one of its pieces, stopped with the scene.
    void tween(runtime::DisplayObject* target, double ms, runtime::TweenVars vars);
    // Stops every tween of the target at once, without completing it.
    void killTweens(runtime::DisplayObject* target);
    // A timeline of tweens, cleared with the scene.
    std::shared_ptr<runtime::TweenTimeline> newTimeline();

private:
    void listen();
    void onAdded(runtime::Event&);
    void onRemoved(runtime::Event&);

    std::vector<runtime::TimerHandle> m_timers;
    std::vector<std::weak_ptr<runtime::DisplayObject>> m_tweened;
    std::vector<std::weak_ptr<runtime::TweenTimeline>> m_timelines;
};

}  // namespace lurkpaw
