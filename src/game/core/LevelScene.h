#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/time/Timers.h"
#include "runtime/time/Tween.h"

namespace lurkpaw {

// What trick scenes share: set-up once when placed on the display, their own timers and tweens
// stopped when they leave it (a delay that fired after a game over or the back key would
// otherwise move that screen on to a next level), and the end of the found sequence.
class LevelScene : public runtime::MovieClip {
public:
    explicit LevelScene(const std::string& symbol);

protected:
    // The set-up, run once when the scene is placed on the display.
    virtual void init() {}
    // A one-shot timer owned by the scene.
    runtime::TimerHandle after(double ms, std::function<void()> fn);
    // A tween of one of the scene's children, stopped with the scene.
    void tweenChild(runtime::DisplayObject* child, double ms, runtime::TweenVars vars);
    void removeDispObj();
    // meow(), then the next level. Nothing of the scene may be touched afterwards.
    void changeLevel();

private:
    void onAdded(runtime::Event&);
    void onRemoved(runtime::Event&);
    std::vector<runtime::TimerHandle> m_timers;
    std::vector<std::weak_ptr<runtime::DisplayObject>> m_tweened;
};

}  // namespace lurkpaw
