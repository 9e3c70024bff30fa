/*
 * Ties timers, tweens and timelines to a clip's stay on the stage. The first arrival calls init; a
 * departure stops whatever the helpers below have recorded and then calls removed. Callbacks also
 * hold the scene weakly, so they do nothing once it is destroyed.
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
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &Scene::onAdded);
    addEventListener(runtime::Event::REMOVED_FROM_STAGE, this, &Scene::onRemoved);
}

void Scene::onAdded(runtime::Event& e) {
    // An event whose target is another object, such as a child, is not this scene's own arrival.
    if (e.target() != this) return;
    // Detached before init runs, so placing the scene on the stage again does not repeat the
    // set-up. The removal handler stays attached.
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &Scene::onAdded);
    init();
}

void Scene::onRemoved(runtime::Event& e) {
    if (e.target() != this) return;
    for (auto& t : m_timers) t.cancel();
    m_timers.clear();
    auto& rt = runtime::Runtime::current();
    // Tweens are killed by target, so one that other code started on the same object stops too.
    for (auto& w : m_tweened)
        if (auto o = w.lock()) rt.killTweensOf(o.get());
    m_tweened.clear();
    for (auto& w : m_timelines)
        if (auto t = w.lock()) t->clear();
    m_timelines.clear();
    removed();
}

runtime::TimerHandle Scene::after(double ms, std::function<void()> fn) {
    // The timer must not keep the scene alive. The reference is empty until a shared_ptr owns the
    // scene, so a delay set in a constructor would do nothing.
    std::weak_ptr<runtime::Object> self = weak_from_this();
    auto h = runtime::Runtime::current().setTimeout(ms, [self, fn = std::move(fn)] {
        if (self.lock()) fn();
    });
    // A blinking scene sets timers for as long as it is shown: forget the ones already done.
    std::erase_if(m_timers, [](const runtime::TimerHandle& t) { return !t.pending(); });
    m_timers.push_back(h);
    return h;
}

void Scene::tween(runtime::DisplayObject* target, double ms, runtime::TweenVars vars) {
    // The target must be non-null and owned by a shared_ptr, or this fails.
    auto t = std::static_pointer_cast<runtime::DisplayObject>(target->shared_from_this());
    std::erase_if(m_tweened, [](const std::weak_ptr<runtime::DisplayObject>& w) { return w.expired(); });
    m_tweened.push_back(t);
    // An empty onComplete stays empty; a wrapper around it would try to call nothing.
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

}  // namespace lurkpaw
