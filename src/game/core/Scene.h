#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/time/Timers.h"
#include "runtime/time/Tween.h"

namespace lurkpaw {

// A screen, overlay or level scene. Its life on the display is one span, with two hooks:
//   init()     the set-up, run once, when the scene is first placed on the display;
//   removed()  run when it leaves the display, after the base has stopped everything the scene
//              started through it: its timers (after), its tweens (tween, newTimeline) and the
//              handlers it attached to objects outside itself (listenTo).
// The screen host drops a screen without telling it, and a handler on the controller holds its
// owner, so a screen gone would still act on the controller's events (a dialog's end rewarding
// taps on a screen the player has left, a delay moving on a game that has moved on). Handlers
// on the scene's own children need no dropping: they hold it weakly and go with it.
// A scene is shown once: placed again after a removal, it is not set up again.
class Scene : public runtime::MovieClip {
public:
    explicit Scene(const std::string& symbol);
    // For drawn symbols that name the class as their base.
    explicit Scene(const runtime::Symbol& symbol);

protected:
    virtual void init() {}
    virtual void removed() {}

    // A handler of this scene on an object outside it (the controller, the stage, the debug
    // hub, an extension), detached when the scene leaves the display. Attaching it again has no
    // effect, as with addEventListener.
    template <class Self, class E>
    void listenTo(runtime::EventDispatcher& source, const std::string& type, void (Self::*handler)(E&)) {
        static_assert(std::is_base_of_v<Scene, Self>, "listenTo attaches a handler of the scene itself");
        auto* self = static_cast<Self*>(this);
        source.addEventListener(type, self, handler);
        remember(source, keyOf(type, handler), [type, self, handler](runtime::EventDispatcher& s) {
            s.removeEventListener(type, self, handler);
        });
    }
    // Detaches a handler attached with listenTo before the scene leaves.
    template <class Self, class E>
    void stopListening(runtime::EventDispatcher& source, const std::string& type, void (Self::*handler)(E&)) {
        source.removeEventListener(type, static_cast<Self*>(this), handler);
        forget(source, keyOf(type, handler));
    }

    // A one-shot timer owned by the scene; it never fires once the scene has left the display.
    runtime::TimerHandle after(double ms, std::function<void()> fn);
    // A tween of the scene or one of its pieces, stopped with the scene.
    void tween(runtime::DisplayObject* target, double ms, runtime::TweenVars vars);
    // Stops every tween of the target at once, without completing it.
    void killTweens(runtime::DisplayObject* target);
    // A timeline of tweens, cleared with the scene.
    std::shared_ptr<runtime::TweenTimeline> newTimeline();

private:
    // One handler attached with listenTo: where, which, and how to detach it.
    struct OutsideListener {
        runtime::EventDispatcher* source;
        std::weak_ptr<void> sourceAlive;  // the source may go first (the controller at the end of a run)
        std::string key;
        std::function<void(runtime::EventDispatcher&)> detach;
    };
    // The event type and the handler, as bytes: the same pair gives the same key.
    template <class M>
    static std::string keyOf(const std::string& type, M handler) {
        std::string key = type + '\n' + typeid(M).name() + '\n';
        key.append(reinterpret_cast<const char*>(&handler), sizeof handler);
        return key;
    }
    void remember(runtime::EventDispatcher& source, std::string key,
                  std::function<void(runtime::EventDispatcher&)> detach);
    void forget(runtime::EventDispatcher& source, const std::string& key);

    void listen();
    void onAdded(runtime::Event&);
    void onRemoved(runtime::Event&);

    std::vector<runtime::TimerHandle> m_timers;
    std::vector<std::weak_ptr<runtime::DisplayObject>> m_tweened;
    std::vector<std::weak_ptr<runtime::TweenTimeline>> m_timelines;
    std::vector<OutsideListener> m_outside;
};

// Plays `clip` from its first frame to its last and rests there: the idle of a card that waits
// on the player plays once, and the still screen then costs nothing to show.
void playOnceAndRest(runtime::MovieClip* clip);

}  // namespace lurkpaw
