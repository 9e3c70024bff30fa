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

// What the level tests watch: the controller's meows, screen changes and game ends in the order
// they happen, with the tap budget at each.
class LevelFixture : public GameFixture {
protected:
    struct Record {
        std::string what;  // "MEOW", "GAME_END" or the screen changed to
        double clicks;
    };

    void playLevels(const std::vector<std::string>& ids, Binder extra = {}) {
        GameFixture::playLevels(ids, std::move(extra));
        flow.clear();
        auto& g = game();
        auto note = [this](std::string what) { flow.push_back({std::move(what), game().clickCount}); };
        g.addListener(lurkpaw::ScreenEvent::MEOW, [note](runtime::Event&) { note("MEOW"); });
        g.addListener(lurkpaw::GameEvent::GAME_END, [note](runtime::Event&) { note("GAME_END"); });
        g.addListener(lurkpaw::ScreenEvent::CHANGE_SCREEN, [note](runtime::Event& e) {
            note(static_cast<lurkpaw::ScreenEvent&>(e).jumptToScreen.name);
        });
    }

    int count(const std::string& what) const {
        int n = 0;
        for (auto& r : flow) n += r.what == what;
        return n;
    }
    // Meow sounds the shell has played so far.
    int meowsPlayed() {
        int n = 0;
        for (auto& l : audioLog()) n += l.rfind("play Meow", 0) == 0;
        return n;
    }
    std::vector<std::string> flowNames() const {
        std::vector<std::string> out;
        for (auto& r : flow) out.push_back(r.what);
        return out;
    }

    // The scene on show, kept alive by the caller (the found sequence drops it from the host).
    std::shared_ptr<runtime::MovieClip> scene() {
        auto* s = screen();
        return s ? std::dynamic_pointer_cast<runtime::MovieClip>(s->shared_from_this()) : nullptr;
    }
    template <class T = runtime::MovieClip>
    T* part(const std::shared_ptr<runtime::MovieClip>& s, const std::string& path) {
        return dynamic_cast<T*>(s->child(path));
    }

    std::vector<Record> flow;
};

// The frame on which a clip's own actions dispatch `event` (0 if none does).
inline int dispatchFrame(const runtime::MovieClip& clip, const std::string& event) {
    if (!clip.symbol()) return 0;
    for (auto& [frame, actions] : clip.symbol()->actions)
        for (auto& a : actions)
            if (a.dispatch == event) return frame;
    return 0;
}

}  // namespace testsupport
