#include "game/core/LevelScene.h"

#include "game/app/GameSingleton.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

LevelScene::LevelScene(const std::string& symbol) : MovieClip(symbol) {
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &LevelScene::onAdded);
    addEventListener(runtime::Event::REMOVED_FROM_STAGE, this, &LevelScene::onRemoved);
}

void LevelScene::onAdded(runtime::Event& e) {
    if (e.target() != this) return;
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &LevelScene::onAdded);
    init();
}

void LevelScene::onRemoved(runtime::Event& e) {
    if (e.target() != this) return;
    for (auto& t : m_timers) t.cancel();
    m_timers.clear();
    auto& rt = runtime::Runtime::current();
    for (auto& w : m_tweened)
        if (auto o = w.lock()) rt.killTweensOf(o.get());
    m_tweened.clear();
}

runtime::TimerHandle LevelScene::after(double ms, std::function<void()> fn) {
    std::weak_ptr<runtime::Object> self = weak_from_this();
    auto h = runtime::Runtime::current().setTimeout(ms, [self, fn = std::move(fn)] {
        if (self.lock()) fn();
    });
    // A blinking scene sets timers for as long as it is shown: forget the ones already done.
    std::erase_if(m_timers, [](const runtime::TimerHandle& t) { return !t.pending(); });
    m_timers.push_back(h);
    return h;
}

void LevelScene::tweenChild(runtime::DisplayObject* child, double ms, runtime::TweenVars vars) {
    auto c = std::static_pointer_cast<runtime::DisplayObject>(child->shared_from_this());
    m_tweened.push_back(c);
    runtime::Runtime::current().tween(c, ms, std::move(vars));
}

void LevelScene::removeDispObj() {
    while (numChildren()) removeChildAt(0);
}

void LevelScene::changeLevel() {
    auto& game = GameSingleton::getInstance();
    game.meow();
    game.loadNextLevel();
}

}  // namespace lurkpaw
