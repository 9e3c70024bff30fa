/*
 * Ties what a scene starts to its time on the display. The constructors attach two handlers: being
 * added runs the set-up hook, and being removed walks the scene's lists, undoes what they record
 * and then runs the closing hook. The helpers for timers, tweens, timelines and outside handlers
 * fill those lists, holding pieces and timelines weakly so that the lists keep nothing alive.
 */
#include "game/core/Scene.h"

#include "runtime/Runtime.h"

namespace lurkpaw {

Scene::Scene(const std::string& symbol) : MovieClip(symbol) {
    listen();
}

Scene::Scene(const runtime::Symbol& symbol) : MovieClip(&symbol) {
    listen();
}

void Scene::listen() {
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &Scene::onAdded, {.once = true});
    addEventListener(runtime::Event::REMOVED_FROM_STAGE, this, &Scene::onRemoved);
}

void Scene::onAdded(runtime::Event&) {
    init();
}

void Scene::remember(runtime::EventDispatcher& source, std::string key,
                     std::function<void(runtime::EventDispatcher&)> detach) {
    // Sources that have gone take their handlers with them.
    std::erase_if(m_outside, [](const OutsideListener& l) { return l.sourceAlive.expired(); });
    // With dead sources purged above, an equal address means the same dispatcher and not a new one
    // placed where a dead one stood.
    for (auto& l : m_outside)
        if (l.source == &source && l.key == key) return;
    m_outside.push_back({&source, source.aliveToken(), std::move(key), std::move(detach)});
}

void Scene::forget(runtime::EventDispatcher& source, const std::string& key) {
    std::erase_if(m_outside, [&](const OutsideListener& l) { return l.source == &source && l.key == key; });
}

void Scene::onRemoved(runtime::Event& e) {
    // The same event type can arrive with another target; only the scene's own removal may end it.
    if (e.target() != this) return;
    for (auto& l : m_outside)
        if (!l.sourceAlive.expired()) l.detach(*l.source);
    m_outside.clear();
    for (auto& t : m_timers) t.cancel();
    m_timers.clear();
    auto& rt = runtime::Runtime::current();
    // This stops all tweens of a recorded piece, including those not started through the scene.
    for (auto& w : m_tweened)
        if (auto o = w.lock()) rt.killTweensOf(o.get());
    m_tweened.clear();
    for (auto& w : m_timelines)
        if (auto t = w.lock()) t->clear();
    m_timelines.clear();
    // The lists are already empty here, so a timer or tween started inside the hook is not stopped
    // by this removal.
    removed();
}

runtime::TimerHandle Scene::after(double ms, std::function<void()> fn) {
    // The callback holds the scene weakly, so a waiting timer does not keep it alive. During
    // construction this pointer is still empty, and fn would never run.
    std::weak_ptr<runtime::Object> self = weak_from_this();
    // Owned by the scene, so it waits while the scene's time is held (under the pause).
    std::weak_ptr<runtime::DisplayObject> owner =
        std::static_pointer_cast<runtime::DisplayObject>(self.lock());
    auto h = runtime::Runtime::current().setTimeout(
        ms,
        [self, fn = std::move(fn)] {
            if (self.lock()) fn();
        },
        owner);
    // A blinking scene sets timers for as long as it is shown: forget the ones already done.
    std::erase_if(m_timers, [](const runtime::TimerHandle& t) { return !t.pending(); });
    m_timers.push_back(h);
    return h;
}

void Scene::tween(runtime::DisplayObject* target, double ms, runtime::TweenVars vars) {
    auto t = std::static_pointer_cast<runtime::DisplayObject>(target->shared_from_this());
    std::erase_if(m_tweened, [](const std::weak_ptr<runtime::DisplayObject>& w) { return w.expired(); });
    m_tweened.push_back(t);
    if (vars.onComplete) {
        std::weak_ptr<runtime::Object> self = weak_from_this();
        vars.onComplete = [self, fn = std::move(vars.onComplete)] {
            if (self.lock()) fn();
        };
    }
    runtime::Runtime::current().tween(t, ms, std::move(vars));
}

void Scene::killTweens(runtime::DisplayObject* target) {
    runtime::Runtime::current().killTweensOf(target);
}

std::shared_ptr<runtime::TweenTimeline> Scene::newTimeline() {
    auto t = runtime::Runtime::current().timeline();
    m_timelines.push_back(t);
    return t;
}

void playOnceAndRest(runtime::MovieClip* clip) {
    if (!clip) return;
    // The script is kept by the clip itself, so it captures a plain pointer; a shared one would
    // make the clip hold itself alive.
    clip->addFrameScript(clip->totalFrames(), [clip] { clip->stop(); });
    clip->gotoAndPlay(1);
}

}  // namespace lurkpaw
