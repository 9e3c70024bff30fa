#include "app/App.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "game/Game.h"
#include "game/app/GameSingleton.h"
#include "game/services/Services.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/SdlWindowPlatform.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

#ifndef LURKPAW_ASSETS_DIR
#define LURKPAW_ASSETS_DIR "assets"
#endif

namespace app {

namespace {

runtime::RuntimeOptions runtimeOptions(const Options& o) {
    runtime::RuntimeOptions r;
    r.assetsDir = o.assetsDir.empty() ? LURKPAW_ASSETS_DIR : o.assetsDir;
    r.dataDir = resolveDataDir(o);
    r.seed = o.seed;
    return r;
}

void boot(runtime::Runtime& rt) {
    rt.library().loadDirectory(rt.platform(), rt.options().assetsDir + "/library");
    lurkpaw::registerGame(rt.library());
    lurkpaw::startGame(rt);
    rt.activate();  // the first coming to the foreground, as on a device
}

class HeadlessHost : public platform::ScriptHost {
public:
    HeadlessHost(runtime::Runtime& rt, platform::HeadlessPlatform& p, double scale)
        : m_rt(rt), m_platform(p), m_scale(scale) {}
    runtime::Runtime& runtime() override { return m_rt; }
    void wait(double ms) override { m_rt.advance(ms); }
    bool screenshot(const std::string& path, std::string& error) override {
        return m_platform.screenshot(m_rt, path, m_scale, error);
    }
    bool finished() override { return m_rt.quitRequested(); }

private:
    runtime::Runtime& m_rt;
    platform::HeadlessPlatform& m_platform;
    double m_scale;
};

class WindowHost : public platform::ScriptHost {
public:
    WindowHost(runtime::Runtime& rt, platform::SdlWindowPlatform& p, double scale)
        : m_rt(rt), m_platform(p), m_scale(scale) {}
    runtime::Runtime& runtime() override { return m_rt; }
    void wait(double ms) override { m_platform.run(m_rt, ms); }
    bool screenshot(const std::string& path, std::string& error) override {
        // The window shows what the player sees; the file is drawn offscreen at the asked scale.
        return m_offscreen.screenshot(m_rt, path, m_scale, error);
    }
    bool finished() override { return m_platform.closed() || m_rt.quitRequested(); }

private:
    runtime::Runtime& m_rt;
    platform::SdlWindowPlatform& m_platform;
    platform::HeadlessPlatform m_offscreen;
    double m_scale;
};

// `level ID [TAPS]`: plays that level of "episodes.xml" at once, as if the player had reached it.
bool levelCommand(const std::string& args, std::string& error) {
    std::istringstream in(args);
    std::string id, extra;
    double taps = 0;
    in >> id;
    bool withTaps = static_cast<bool>(in >> taps);
    if (id.empty() || (withTaps && !(taps >= 1 && taps <= 1e6)) || (in.clear(), in >> extra))
        return error = "takes a level id and, if wanted, a tap budget from 1 to 1000000", false;
    return lurkpaw::GameSingleton::getInstance().playLevel(
        id, withTaps ? std::optional<double>(taps) : std::nullopt, error);
}

int runScript(platform::ScriptHost& host, std::istream& in, const std::string& name) {
    platform::ScriptRunner runner(host, in, name);
    addGameCommands(runner);
    return runner.run();
}

int runScript(platform::ScriptHost& host, const std::string& script) {
    if (script == "-") return runScript(host, std::cin, "stdin");
    // A folder opens as a stream that reads nothing, which would run no script and exit 0.
    std::error_code ec;
    if (std::filesystem::is_directory(script, ec)) {
        std::cerr << "lurkpaw: cannot open script " << script << ": it is a directory\n";
        return 2;
    }
    std::ifstream in(script);
    if (!in) {
        std::cerr << "lurkpaw: cannot open script " << script << "\n";
        return 2;
    }
    return runScript(host, in, script);
}

}  // namespace

void addGameCommands(platform::ScriptRunner& runner) {
    runner.addCommand("level", levelCommand);
}

// Without its library the game would open a black window and exit 0: say where it looked.
bool assetsThere(const std::string& dir) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir + "/library", ec))
        if (e.path().extension() == ".xml") return true;
    std::cerr << "lurkpaw: no game assets in " << dir << " (expected " << dir
              << "/library/*.xml); give the asset folder with --assets DIR\n";
    return false;
}

int run(const Options& o) {
    if (!assetsThere(runtimeOptions(o).assetsDir)) return 1;
    runtime::Console::setTracing(o.trace);
    lurkpaw::setServiceOptions({o.simulateAdverts});
    if (o.headless) {
        platform::HeadlessPlatform platform;
        int code;
        {
            runtime::Runtime rt(platform, runtimeOptions(o));
            boot(rt);
            HeadlessHost host(rt, platform, o.screenshotScale);
            code = runScript(host, o.script);
            if (!rt.quitRequested()) rt.saveStores();  // quitting has saved them already
            lurkpaw::stopGame();
        }
        return code;
    }

    platform::SdlWindowPlatform platform;
    std::string error;
    if (!platform.open(o.fullscreen, error)) {
        std::cerr << "lurkpaw: " << error << "\n";
        return 1;
    }
    Options opts = o;
    std::ofstream record;
    if (!o.record.empty()) {
        // A recording replays exactly only with the same random numbers.
        if (!opts.seed) opts.seed = std::random_device{}();
        record.open(o.record);
        if (!record) {
            std::cerr << "lurkpaw: cannot write " << o.record << "\n";
            return 1;
        }
        record << "# replay: lurkpaw --headless --seed " << *opts.seed << " --script " << o.record << "\n";
        platform.record(&record);
    }
    int code = 0;
    {
        runtime::Runtime rt(platform, runtimeOptions(opts));
        boot(rt);
        if (!o.script.empty()) {
            WindowHost host(rt, platform, o.screenshotScale);
            code = runScript(host, o.script);
        } else {
            platform.run(rt, -1);
            code = rt.exitCode();
        }
        if (!rt.quitRequested()) rt.saveStores();  // quitting has saved them already
        lurkpaw::stopGame();
    }
    return code;
}

}  // namespace app
