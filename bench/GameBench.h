#pragma once

// The game booted as the binary boots it (library, registerGame, startGame, activate) on the real
// assets and a fresh data folder, on the virtual clock, for the game-level benchmarks.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/Game.h"
#include "game/app/GameSingleton.h"
#include "game/core/ScreenKind.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"

namespace bench {

// The virtual time after which the home screen has finished its intro.
constexpr double kHomeAfterIntroMs = 14000;

class GameRun {
public:
    explicit GameRun(runtime::Platform& platform) {
        // The game's console lines would bury the benchmark's own output.
        runtime::Console::setSink([](const std::string&) {});
        runtime::RuntimeOptions o;
        o.assetsDir = LURKPAW_ASSETS_DIR;
        o.dataDir = m_data.path();
        o.seed = 1;
        m_rt = std::make_unique<runtime::Runtime>(platform, o);
        m_rt->library().loadDirectory(m_rt->platform(), o.assetsDir + "/library");
        lurkpaw::registerGame(m_rt->library());
        lurkpaw::startGame(*m_rt);
        m_rt->activate();
    }
    ~GameRun() {
        // The controller goes while the runtime it uses is still there.
        lurkpaw::stopGame();
        m_rt.reset();
        runtime::Console::setSink({});
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    runtime::Runtime& rt() { return *m_rt; }
    lurkpaw::GameSingleton& game() { return lurkpaw::GameSingleton::getInstance(); }
    std::string screen() { return game().currentScreen.name; }
    void changeTo(const std::string& name) { game().changeScreenTo(lurkpaw::ScreenKind::of(name)); }

private:
    TempDir m_data;
    std::unique_ptr<runtime::Runtime> m_rt;
};

// The names the library can create (a scene exists only once it is drawn); the others are added
// to `missing`.
inline std::vector<std::string> drawnClasses(const std::vector<std::string>& names,
                                             std::vector<std::string>& missing) {
    platform::HeadlessPlatform platform;
    GameRun run(platform);
    std::vector<std::string> out;
    for (auto& n : names) {
        if (run.rt().library().hasClass(n))
            out.push_back(n);
        else if (std::find(missing.begin(), missing.end(), n) == missing.end())
            missing.push_back(n);
    }
    return out;
}

// Tells the JSON (and so the page) which asked-for scenes were left out.
inline void reportMissing(const std::vector<std::string>& missing) {
    std::string list;
    for (auto& n : missing) list += (list.empty() ? "" : " ") + n;
    benchmark::AddCustomContext("not_in_library", list);
}

}  // namespace bench
