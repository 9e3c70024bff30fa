#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/time/Ease.h"

namespace runtime {

class DisplayObject;

enum class TweenProp { X, Y, ScaleX, ScaleY, Rotation, Alpha };

struct TweenVars {
    std::vector<std::pair<TweenProp, double>> to;
    double delayMs = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;
};

// One property animation. It holds its target (and what its completion captured) until it
// completes or is killed; it reads the start values when its delay is over.
class Tween {
public:
    Tween(std::shared_ptr<DisplayObject> target, double durationMs, TweenVars vars)
        : m_target(std::move(target)), m_duration(durationMs), m_vars(std::move(vars)) {}

    // Renders the tween at `t` ms after its own zero; true once it is finished or killed.
    bool update(double t);
    void kill();
    bool finished() const { return m_done; }
    const DisplayObject* target() const { return m_target.get(); }

private:
    std::shared_ptr<DisplayObject> m_target;
    double m_duration;
    TweenVars m_vars;
    bool m_started = false;
    bool m_done = false;
    std::vector<double> m_from;
};

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> t) : m_tween(std::move(t)) {}
    void kill() {
        if (auto t = m_tween.lock()) t->kill();
    }
    bool active() const {
        auto t = m_tween.lock();
        return t && !t->finished();
    }

private:
    std::weak_ptr<Tween> m_tween;
};

// Tweens placed on a time line of their own, which can be paused, resumed and cleared.
class TweenTimeline {
public:
    explicit TweenTimeline(double now) : m_last(now) {}
    // Starts `startMs` after the timeline's start (its time 0).
    TweenHandle add(std::shared_ptr<DisplayObject> target, double startMs, double durationMs, TweenVars vars);
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool paused() const { return m_paused; }
    // Drops every tween without completing it.
    void clear() { m_items.clear(); }
    double time() const { return m_time; }
    bool empty() const { return m_items.empty(); }

    void update(double now);
    void killTweensOf(const DisplayObject* target);
    // The timeline loses `ms` when one of its tweens' targets is `held`.
    void postpone(double ms, const std::function<bool(const DisplayObject*)>& held);

private:
    struct Item {
        double start;
        std::shared_ptr<Tween> tween;
    };
    std::vector<Item> m_items;
    double m_time = 0;
    double m_last;
    bool m_paused = false;
};

// All running tweens, advanced once per step on the runtime clock.
class Tweens {
public:
    TweenHandle to(std::shared_ptr<DisplayObject> target, double now, double durationMs, TweenVars vars);
    std::shared_ptr<TweenTimeline> timeline(double now);
    void killTweensOf(const DisplayObject* target);
    void update(double now);
    // Tweens whose target is `held` (and timelines holding one) start and end `ms` later: their
    // time stood still.
    void postpone(double ms, const std::function<bool(const DisplayObject*)>& held);
    void clear();
    size_t activeCount() const { return m_tweens.size(); }

private:
    struct Running {
        double zero;
        std::shared_ptr<Tween> tween;
    };
    std::vector<Running> m_tweens;
    std::vector<std::shared_ptr<TweenTimeline>> m_timelines;
};

}  // namespace runtime
