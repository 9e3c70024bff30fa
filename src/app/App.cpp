#include "app/App.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "app/GameSession.h"
#include "game/app/GameSingleton.h"
#include "game/core/ScreenKind.h"
#include "game/services/Services.h"
#include "game/services/SimulatedFacebook.h"
#include "platform/common/DataFolderLock.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindowPlatform.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

#ifndef LURKPAW_ASSETS_DIR
#define LURKPAW_ASSETS_DIR "assets"
#endif
// The installed assets from the installed binary's folder (CMake's install folders).
#ifndef LURKPAW_INSTALLED_ASSETS
#define LURKPAW_INSTALLED_ASSETS "../share/lurkpaw"
#endif

namespace app {

namespace {

// The assets of an installed game are in <prefix>/share/lurkpaw beside <prefix>/bin/lurkpaw (in
// Debian's package /usr/share/games/lurkpaw beside /usr/games/lurkpaw); a binary run from its
// build folder uses the source tree's.
std::string defaultAssetsDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = (exe.parent_path() / LURKPAW_INSTALLED_ASSETS).lexically_normal();
        if (std::filesystem::is_directory(installed / "library", ec)) return installed.string();
    }
    return LURKPAW_ASSETS_DIR;
}

runtime::RuntimeOptions runtimeOptions(const Options& o) {
    runtime::RuntimeOptions r;
    r.assetsDir = o.assetsDir.empty() ? defaultAssetsDir() : o.assetsDir;
    r.dataDir = resolveDataDir(o);
    r.seed = o.seed;
    return r;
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
    const runtime::ChangedFrames* drawnFrames() const override { return m_platform.frames(); }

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
    void toggleFullscreen() override { m_platform.toggleFullscreen(); }
    const runtime::ChangedFrames* drawnFrames() const override { return &m_platform.frames(); }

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

// `fb login|dialog ok|cancel|fail`: how the simulated Facebook ends its next login or dialog.
bool fbCommand(const std::string& args, std::string& error) {
    using Outcome = lurkpaw::SimulatedFacebook::Outcome;
    std::istringstream in(args);
    std::string what, how, extra;
    in >> what >> how;
    static const std::map<std::string, Outcome> outcomes{
        {"ok", Outcome::Ok}, {"cancel", Outcome::Cancel}, {"fail", Outcome::Fail}};
    auto o = outcomes.find(how);
    if ((what != "login" && what != "dialog") || o == outcomes.end() || in >> extra)
        return error = "takes login or dialog, then ok, cancel or fail", false;
    auto* fb = dynamic_cast<lurkpaw::SimulatedFacebook*>(&lurkpaw::GameSingleton::getInstance().facebook());
    if (!fb) return error = "steers the simulated Facebook only: run with --simulate-facebook", false;
    if (what == "login")
        fb->nextLogin(o->second);
    else
        fb->nextDialog(o->second);
    return true;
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
    runner.addCommand("fb", fbCommand);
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

// The window's place is remembered in the preferences (prefs.json in the data folder), which
// the game's own preferences share; read before the runtime exists, written through its store.
std::optional<platform::SdlWindowPlatform::Place> rememberedPlace(const std::string& dataDir) {
    std::ifstream in(dataDir + "/prefs.json");
    std::error_code ec;
    if (!in || std::filesystem::file_size(dataDir + "/prefs.json", ec) > runtime::LocalStore::kMaxFileBytes)
        return std::nullopt;  // the store moves a file that big aside, unread
    auto prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains("window") || !prefs["window"].is_object()) return std::nullopt;
    const auto& w = prefs["window"];
    auto num = [&](const char* k) { return w.contains(k) && w[k].is_number_integer() ? w[k].get<int>() : 0; };
    platform::SdlWindowPlatform::Place p{
        num("x"), num("y"), num("width"), num("height"),
        w.contains("fullscreen") && w["fullscreen"].is_boolean() && w["fullscreen"].get<bool>()};
    return p;
}

void rememberPlace(runtime::Runtime& rt, const platform::SdlWindowPlatform::Place& p) {
    if (auto* prefs = rt.store("prefs"))
        prefs->data()["window"] = {
            {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
}

int run(const Options& o) {
    if (!assetsThere(runtimeOptions(o).assetsDir)) return 1;
    platform::DataFolderLock folder(resolveDataDir(o));  // held until the run is over
    if (folder.busy()) {
        std::cerr << "lurkpaw: " << folder.message() << "\n";
        return 1;
    }
    runtime::Console::setTracing(o.trace);
    if (o.quiet) runtime::Console::setSink([](const std::string&) {});
    // Facebook: the web pages where there is a browser to show them, steered or none otherwise.
    auto facebook = o.simulateFacebook           ? lurkpaw::FacebookMode::Simulated
                    : o.noFacebook || o.headless ? lurkpaw::FacebookMode::Unsupported
                                                 : lurkpaw::FacebookMode::Desktop;
    lurkpaw::setServiceOptions({o.simulateAdverts, facebook});
    if (o.headless) {
        platform::HeadlessPlatform platform;
        GameSession game(platform, runtimeOptions(o));
        HeadlessHost host(game.runtime(), platform, o.screenshotScale);
        return runScript(host, o.script);
    }

#ifdef __GLIBC__
    // One heap for every thread: the library read beside the window, the audio and the GL
    // driver's threads would each keep an arena of their own, and their freed pages with it
    // (about 1.7 MB at a paused level); they allocate too little to queue for one.
    mallopt(M_ARENA_MAX, 1);
#endif
    platform::SdlWindowPlatform platform;
    std::string error;
    // While SDL makes the window (which takes longer, and waits on other work) the library is
    // read, the icon drawn and the splash's art rasterised: the first frame comes sooner.
    runtime::Library library;
    std::optional<runtime::Image> icon;
    const auto place = rememberedPlace(resolveDataDir(o));
    // The splash is drawn at scale 1 in a window of the stage's size.
    const bool stageSized =
        !o.fullscreen && !(place && (place->fullscreen || place->width != runtime::kStageWidth ||
                                     place->height != runtime::kStageHeight));
    auto reading = std::async(std::launch::async, [&, dir = runtimeOptions(o).assetsDir] {
        library.loadDirectory(platform, dir + "/library");
        icon = platform::SdlWindowPlatform::iconImage(dir + "/desktop/air.tarn.lurkpaw.svg");
        const auto* splash = library.symbol(lurkpaw::screens::TARNLoader.name);
        if (!splash || !stageSized) return;
        for (const auto& p : splash->placements)
            if (p.kind == runtime::Placement::Kind::Svg && p.spans(1) && p.visible && p.base.alpha > 0)
                platform.prefetchSvg(dir + "/art/" + p.source, 1);
    });
    const bool opened = platform.open(o.fullscreen, error, place);
    reading.wait();
    if (!opened) {
        std::cerr << "lurkpaw: " << error << "\n";
        return 1;
    }
    platform.setIcon(std::move(icon));
    platform.quitAfterFirstFrame(o.quitAfterFirstFrame);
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
    GameSession game(platform, runtimeOptions(opts), &library);
    auto& rt = game.runtime();
    int code = 0;
    if (!o.script.empty()) {
        WindowHost host(rt, platform, o.screenshotScale);
        code = runScript(host, o.script);
    } else {
        platform.run(rt, -1);
        code = rt.exitCode();
    }
    rememberPlace(rt, platform.place());
    // Quitting saved the rest already, before the place was known; else the session saves all.
    if (rt.quitRequested())
        if (auto* prefs = rt.store("prefs")) prefs->flush();
    return code;
}

}  // namespace app
