#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "runtime/display/MovieClip.h"
#include "support/GameFixture.h"

namespace testsupport {

// One level scene at a time on the shipped game: episode 0 is started (so a level may end into
// the next one) and scenes are then shown by name. Watches what the controller is asked to do,
// in order: "MEOW", "screen <name>" and "page <name>".
class SceneFixture : public GameFixture {
protected:
    void start(Binder extra = {}) {
        boot(std::move(extra));
        advance(5100);
        auto& g = game();
        g.addListener(lurkpaw::ScreenEvent::MEOW, [this](runtime::Event&) { flow.push_back("MEOW"); });
        g.addListener(lurkpaw::ScreenEvent::CHANGE_SCREEN, [this](runtime::Event& e) {
            flow.push_back("screen " + static_cast<lurkpaw::ScreenEvent&>(e).jumptToScreen.name);
        });
        g.addListener(lurkpaw::GameEvent::TRACK_PAGE, [this](runtime::Event& e) {
            flow.push_back("page " + static_cast<lurkpaw::GameEvent&>(e).trackPage);
        });
        g.startFromEpisode(0);
        g.clickCount = 10000;  // room for every tap a test makes
    }

    // What a found sequence asks for: the scenes are shown over the first level of episode 0,
    // so the next level is its second.
    static inline const std::vector<std::string> kEnded = {"MEOW", "screen Tutorial_02", "page ep1_lvl2"};

    bool drawn(const std::string& symbol) { return rt().library().symbol(symbol) != nullptr; }

    // Starts the game and shows the scene, or gives null when it is not drawn yet.
    std::shared_ptr<runtime::MovieClip> showDrawn(const std::string& id) {
        start();
        if (!drawn(id)) return nullptr;
        return show(id);
    }
    // A named part of a scene, expected to be there.
    template <class T = runtime::DisplayObject>
    static T* part(const std::shared_ptr<runtime::MovieClip>& s, const std::string& path) {
        auto* o = dynamic_cast<T*>(s->child(path));
        EXPECT_TRUE(o) << "no " << path;
        return o;
    }

    // Shows the scene and returns it, kept alive by the caller (a found sequence drops it).
    template <class T = runtime::MovieClip>
    std::shared_ptr<T> show(const std::string& id) {
        game().changeScreenTo(lurkpaw::ScreenKind::of(id));
        flow.clear();
        auto* s = screen();
        return s ? std::dynamic_pointer_cast<T>(s->shared_from_this()) : nullptr;
    }

    // A press at `from`, the pointer moved to `to` in `steps` even steps (a frame apart), and the
    // release there: a finger dragging something.
    void drag(runtime::Point from, runtime::Point to, int steps = 10) {
        rt().pointerDown(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            rt().pointerMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            frames(1);
        }
        rt().pointerUp(to.x, to.y);
    }

    int count(const std::string& what) const {
        int n = 0;
        for (auto& f : flow) n += f == what;
        return n;
    }
    int meows() const { return count("MEOW"); }
    // Screen changes asked for since the scene was shown.
    int screenChanges() const {
        int n = 0;
        for (auto& f : flow) n += f.rfind("screen ", 0) == 0;
        return n;
    }

    std::vector<std::string> flow;
};

}  // namespace testsupport
