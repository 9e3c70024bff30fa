/*
 * Animates numeric fields of display objects from the values they hold when a tween starts to
 * given end values. Tweens updates its loose tweens first and then its timelines, passing each
 * tween the time since its own zero; a timeline keeps a clock that stops while paused. Both walk a
 * copy of their list, because completions may change it, and sweep out finished tweens afterwards.
 * Killing therefore just marks a tween done and lets go of its target and callback.
 */
#include "runtime/time/Tween.h"

#include <algorithm>

#include "runtime/display/DisplayObject.h"

namespace runtime {

namespace {
double& field(DisplayObject& o, TweenProp p) {
    switch (p) {
        case TweenProp::X:
            return o.x;
        case TweenProp::Y:
            return o.y;
        case TweenProp::ScaleX:
            return o.scaleX;
        case TweenProp::ScaleY:
            return o.scaleY;
        case TweenProp::Rotation:
            return o.rotation;
        case TweenProp::Alpha:
            return o.alpha;
    }
    return o.x;
}
}  // namespace

bool Tween::update(double t) {
    if (m_done) return true;
    if (t < m_vars.delayMs) return false;
    if (!m_started) {
        m_started = true;
        // One start value for each entry of m_vars.to, in the same order, so the loop below can
        // pair them by index.
        for (auto& [p, v] : m_vars.to) m_from.push_back(field(*m_target, p));
    }
    // A duration of 0 or less jumps to the end without dividing. With a delay of 100 and a
    // duration of 400, t = 300 gives u = 0.5.
    double u = m_duration <= 0 ? 1 : std::min(1.0, (t - m_vars.delayMs) / m_duration);
    double e = applyEase(m_vars.ease, u);
    for (size_t i = 0; i < m_vars.to.size(); ++i) {
        auto [p, v] = m_vars.to[i];
        // The last step writes v itself, so rounding in the blend leaves no remainder.
        field(*m_target, p) = u >= 1 ? v : m_from[i] + (v - m_from[i]) * e;
    }
    if (u < 1) return false;
    // Set before the callback runs, so an update or kill made from inside it finds the tween
    // already over and cannot complete it twice.
    m_done = true;
    auto done = std::move(m_vars.onComplete);
    auto keep = m_target;  // the completion may drop the last other reference
    m_target.reset();
    if (done) done();
    return true;
}

void Tween::kill() {
    m_done = true;
    m_vars.onComplete = nullptr;
    m_target.reset();
}

TweenHandle TweenTimeline::add(std::shared_ptr<DisplayObject> target, double startMs, double durationMs,
                               TweenVars vars) {
    auto t = std::make_shared<Tween>(std::move(target), durationMs, std::move(vars));
    m_items.push_back({startMs, t});
    return TweenHandle(t);
}

void TweenTimeline::update(double now) {
    double dt = now - m_last;
    // Moves on even while paused, so the pause isn't added on resume: paused at 1000, updated at
    // 1500 and then resumed, an update at 1516 adds 16.
    m_last = now;
    if (m_paused) return;
    m_time += dt;
    auto items = m_items;  // completions may add, clear or pause
    for (auto& it : items) {
        if (m_paused) break;
        if (m_time >= it.start) it.tween->update(m_time - it.start);
    }
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](auto& i) { return i.tween->finished(); }),
                  m_items.end());
}

void TweenTimeline::killTweensOf(const DisplayObject* target) {
    for (auto& i : m_items)
        if (i.tween->target() == target) i.tween->kill();
}

void TweenTimeline::postpone(double ms, const std::function<bool(const DisplayObject*)>& held) {
    for (auto& i : m_items)
        if (i.tween->target() && held(i.tween->target())) {
            // Shifts the whole timeline once, however many targets are held. With m_last 1000 and
            // ms 200, an update at 1216 adds 16, not 216.
            m_last += ms;
            return;
        }
}

TweenHandle Tweens::to(std::shared_ptr<DisplayObject> target, double now, double durationMs, TweenVars vars) {
    auto t = std::make_shared<Tween>(std::move(target), durationMs, std::move(vars));
    m_tweens.push_back({now, t});
    return TweenHandle(t);
}

std::shared_ptr<TweenTimeline> Tweens::timeline(double now) {
    auto tl = std::make_shared<TweenTimeline>(now);
    m_timelines.push_back(tl);
    return tl;
}

void Tweens::killTweensOf(const DisplayObject* target) {
    for (auto& r : m_tweens)
        if (r.tween->target() == target) r.tween->kill();
    for (auto& tl : m_timelines) tl->killTweensOf(target);
}

void Tweens::update(double now) {
    auto running = m_tweens;
    for (auto& r : running) r.tween->update(now - r.zero);
    m_tweens.erase(
        std::remove_if(m_tweens.begin(), m_tweens.end(), [](auto& r) { return r.tween->finished(); }),
        m_tweens.end());
    {
        auto lines = m_timelines;  // completions may make timelines; this copy must be gone before the sweep
        for (auto& tl : lines) tl->update(now);
    }
    // A timeline with nothing left to play is held only by whoever made it.
    m_timelines.erase(std::remove_if(m_timelines.begin(), m_timelines.end(),
                                     [](auto& tl) { return tl->empty() && tl.use_count() == 1; }),
                      m_timelines.end());
}

void Tweens::postpone(double ms, const std::function<bool(const DisplayObject*)>& held) {
    // A later zero makes now - zero smaller by ms, which holds back the delay as well; finished
    // tweens have no target and are skipped.
    for (auto& r : m_tweens)
        if (r.tween->target() && held(r.tween->target())) r.zero += ms;
    for (auto& tl : m_timelines) tl->postpone(ms, held);
}

void Tweens::clear() {
    m_tweens.clear();
    m_timelines.clear();
}

}  // namespace runtime
