// The game in a browser page. The page hands its options (index.html turns ?seed=1&clock=manual
// into the arguments "seed=1" "clock=manual"); once the font and the splash's art are decoded the
// game boots as on the desktop (the rest of the art and the sounds are decoded while it runs), and
// each browser frame runs the steps that real time holds and draws what changed. With
// clock=manual the game clock moves only through window.lurkpawAdvance(ms), so that a test sees
// exactly the frames a headless run sees; with timing=frames every frame is drawn whole and
// waited for, and window.lurkpawFrameTimes() gives how long each took.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "game/app/GameSingleton.h"
#include "game/core/ScreenKind.h"
#include "game/services/Services.h"
#include "platform/common/FrontEnd.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebRenderer.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

extern "C" {
void lk_prepare(const char* artDir, const char* soundDir, const char* boldFont, const char* regularFont,
                const char* first, const char* soon);
void lk_listen();
void lk_expose();
void lk_cursor(int hand);
void lk_quit(int code);
void lk_first_frame();
void lk_console_line(const char* text);
}

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kDataDir = "/local";  // its files live in localStorage
constexpr double kMaxAdvanceMs = 24 * 60 * 60 * 1000.0;

struct Page {
    platform::WebPlatform platform{kDataDir};
    runtime::Library library;  // read before the art is decoded: it names what the first screens draw
    std::unique_ptr<platform::WebRenderer> renderer;
    std::unique_ptr<app::GameSession> game;
    runtime::Runtime* rt = nullptr;  // the game's, while it runs
    platform::FrontEnd front;
    std::optional<std::uint64_t> seed;
    bool manualClock = false;
    bool fullQuads = false;   // every picture drawn whole, to compare with
    bool fullRedraw = false;  // every changed frame drawn whole, to compare with
    bool timing = false;      // every frame drawn whole and timed
    std::vector<double> frameMs;
    bool portrait = false;  // the page taller than wide on a touch screen
    double last = 0;
    bool firstFrame = false;
    // The last frame drew art that is not decoded yet as nothing (a screen come before its
    // folder): the game's clock and taps wait until it is whole, so nothing moves on and nothing
    // can be tapped that the player cannot see.
    bool artWaited = false;
    bool pressDropped = false;  // its release goes the same way
    std::string answer;         // what the last hook returned, alive until the next call
};

Page& page() {
    static Page p;
    return p;
}

void finish() {
    auto& p = page();
    emscripten_cancel_main_loop();
    int code = p.rt->exitCode();
    p.platform.audio().stopAll();
    p.rt = nullptr;
    p.game.reset();
    lk_quit(code);
}

void frame() {
    auto& p = page();
    if (!p.rt) return;
    const double now = emscripten_get_now();
    const double dt = now - p.last;
    p.last = now;
    if (!p.manualClock && !p.artWaited) p.front.advance(*p.rt, dt);
    if (p.rt->quitRequested()) return finish();
    if (p.renderer->lost()) return;  // the game plays on; nothing can be drawn until it is back
    if (p.timing) p.front.redraw();
    const std::uint64_t notReady = p.platform.artNotReadyCount();
    const bool drawn = p.front.draw(*p.rt, *p.renderer);
    p.artWaited = p.platform.artNotReadyCount() != notReady;
    if (drawn && p.timing) {
        p.renderer->readPixel(0, 0);  // the drawing done, not only handed to the GPU
        p.frameMs.push_back(emscripten_get_now() - now);
    }
    if (drawn && !p.firstFrame) {
        p.firstFrame = true;
        lk_first_frame();
    }
}

// True: the page keeps the context's place, so the browser may give it back.
EM_BOOL onContextLost(int, const void*, void*) {
    auto& p = page();
    if (p.renderer) p.renderer->contextLost();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    auto& p = page();
    if (!p.renderer) return EM_FALSE;
    p.renderer->contextRestored();
    p.front.redraw();
    return EM_TRUE;
}

// The named keys (Escape pauses and resumes a level, elsewhere the back key; Backspace the back key; the
// arrows and Enter the focus ring, M the sound) are the game's; any other single character goes to it too,
// and stays the browser's. Keys held with Ctrl, Alt or Meta stay the browser's.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    auto& p = page();
    if (!p.rt || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    const std::string k = e->key;
    if (const runtime::NamedKey* key = platform::webNamedKey(k)) {
        p.front.key(*p.rt, *key, e->repeat);
        return EM_TRUE;  // no scrolling by the arrows, no going back by Backspace
    }
    if (k.size() != 1) return EM_FALSE;
    p.front.otherKey(*p.rt, std::tolower(static_cast<unsigned char>(k[0])), e->repeat);
    return EM_FALSE;
}

// A hidden page (another tab, a minimised window, a phone's home screen) is a deactivated game.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    auto& p = page();
    if (!p.rt) return EM_FALSE;
    if (e->hidden) {
        if (p.front.deactivate(*p.rt))
            p.rt->saveStores();  // a hidden page may be discarded without another word
    } else if (p.front.activate(*p.rt)) {
        p.front.redraw();
    }
    return EM_FALSE;
}

const char* onUnload(int, const void*, void*) {
    if (page().rt) page().rt->saveStores();
    return nullptr;  // no "leave this page?" question
}

bool parseOption(const std::string& arg) {
    auto& p = page();
    if (arg == "clock=manual") return p.manualClock = true;
    if (arg == "quads=full") return p.fullQuads = true;
    if (arg == "timing=frames") return p.timing = true;
    if (arg == "redraw=full") return p.fullRedraw = true;
    if (arg.rfind("seed=", 0) == 0) {
        std::istringstream in(arg.substr(5));
        std::uint64_t seed = 0;
        std::string rest;
        if (!(in >> seed) || in >> rest) return false;
        p.seed = seed;
        return true;
    }
    return false;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void lurkpaw_web_start() {
    auto& p = page();
    p.renderer = std::make_unique<platform::WebRenderer>("#canvas");
    std::string error;
    if (!p.renderer->ok(error)) {
        std::cerr << "lurkpaw: " << error << "\n";
        lk_quit(1);
        return;
    }
    p.renderer->setMeshes(!p.fullQuads);
    p.front.setPartialRedraw(!p.fullRedraw);
    // Facebook's web pages open in a new tab; there are no adverts on the web.
    lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Desktop});
    runtime::RuntimeOptions options;
    options.assetsDir = kAssets;
    options.dataDir = kDataDir;
    options.seed = p.seed;
    p.game = std::make_unique<app::GameSession>(p.platform, options, &p.library);
    EM_ASM(performance.mark('lurkpaw-booted'));
    p.rt = &p.game->runtime();
    p.front.turn(*p.rt, p.portrait);

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onUnload);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
    lk_listen();
    lk_expose();
    p.last = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, 0);
    // The first frame now, as the window draws its own: no need to wait for the browser's next one.
    frame();
}

// kind: 0 press, 1 move, 2 release; x, y in canvas pixels.
EMSCRIPTEN_KEEPALIVE void lurkpaw_web_pointer(int kind, double x, double y) {
    auto& p = page();
    double sx, sy;
    if (!p.rt || !p.renderer->toStage(x, y, sx, sy)) return;
    if (kind == 0 && p.artWaited) {
        p.pressDropped = true;
        return;
    }
    if (kind == 0) p.front.press(*p.rt, sx, sy);
    if (kind == 1) lk_cursor(p.front.move(*p.rt, sx, sy));
    if (kind == 2 && !std::exchange(p.pressDropped, false)) p.front.release(*p.rt, sx, sy);
}

// portrait: the page is taller than wide on a touch screen, which the game covers with its turn
// card, drawn at the page's full height.
EMSCRIPTEN_KEEPALIVE void lurkpaw_web_resize(int width, int height, int portrait) {
    auto& p = page();
    if (!p.renderer) return;
    p.portrait = portrait != 0;
    p.renderer->setOutputSize(width, height, p.portrait);
    p.front.redraw();
    if (p.rt) p.front.turn(*p.rt, p.portrait);
}

// The phone's back (the browser's history back): the game's back key.
EMSCRIPTEN_KEEPALIVE void lurkpaw_web_back() {
    auto& p = page();
    if (!p.rt) return;
    p.front.key(*p.rt, *runtime::namedKey("phoneback"), false);
}

// Plays a level of episodes.xml at once, as the script's `level ID` does; 0 and a console line
// when it cannot.
EMSCRIPTEN_KEEPALIVE int lurkpaw_web_level(const char* id) {
    auto& p = page();
    if (!p.rt) return 0;
    std::string error;
    if (lurkpaw::GameSingleton::getInstance().playLevel(id, std::nullopt, error)) return 1;
    std::cerr << "lurkpaw: level " << id << ": " << error << "\n";
    return 0;
}

// The times of the frames drawn since the last call, in ms, comma separated (timing=frames).
EMSCRIPTEN_KEEPALIVE const char* lurkpaw_web_frame_times() {
    auto& p = page();
    std::ostringstream out;
    for (size_t i = 0; i < p.frameMs.size(); ++i) out << (i ? "," : "") << p.frameMs[i];
    p.frameMs.clear();
    p.answer = out.str();
    return p.answer.c_str();
}

// The display tree as the headless `tree` command prints it.
EMSCRIPTEN_KEEPALIVE const char* lurkpaw_web_tree() {
    auto& p = page();
    p.answer = p.rt ? platform::treeAnswer(*p.rt) : "";
    return p.answer.c_str();
}

// The game's store as JSON, as the headless `store` command prints it.
EMSCRIPTEN_KEEPALIVE const char* lurkpaw_web_store() {
    auto& p = page();
    p.answer = p.rt ? platform::storeAnswer(*p.rt) : "{}";
    return p.answer.c_str();
}

// Frames drawn whole and in part so far, as JSON.
EMSCRIPTEN_KEEPALIVE const char* lurkpaw_web_drawn() {
    auto& p = page();
    const auto& n = p.front.frames().counts();
    p.answer = "{\"whole\":" + std::to_string(n.whole) + ",\"part\":" + std::to_string(n.part) + "}";
    return p.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void lurkpaw_web_advance(double ms) {
    auto& p = page();
    if (!p.rt || !(ms >= 0) || ms > kMaxAdvanceMs) return;
    p.rt->advance(ms);
    if (p.rt->quitRequested()) finish();
}

}  // extern "C"

namespace {

// The art a symbol draws, and the symbols it places draw, one path a line.
void artOf(const runtime::Library& library, const std::string& symbol, std::set<std::string>& seen,
           std::string& out) {
    if (!seen.insert(symbol).second) return;
    const runtime::Symbol* s = library.symbol(symbol);
    if (!s) return;
    for (const auto& placement : s->placements) {
        if (placement.kind == runtime::Placement::Kind::Svg)
            out += std::string(kAssets) + "/art/" + placement.source + "\n";
        else if (placement.kind == runtime::Placement::Kind::Clip)
            artOf(library, placement.source, seen, out);
    }
}

std::string artOf(const runtime::Library& library, const std::string& symbol) {
    std::set<std::string> seen;
    std::string out;
    artOf(library, symbol, seen, out);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!parseOption(argv[i]))
            std::cerr << "lurkpaw: unknown page option " << argv[i]
                      << " (known: seed=N, clock=manual, quads=full, redraw=full, timing=frames)\n";
    // The first frame waits for the splash's art only; the home screen's is decoded next, then
    // the rest, while the splash shows (and the page downloads what was not preloaded).
    EM_ASM(performance.mark('lurkpaw-main'));
    // A console line goes to the browser's console whole: through standard output it would go a
    // character at a time, which costs the first frame tens of milliseconds.
    runtime::Console::setSink([](const std::string& line) { lk_console_line(line.c_str()); });
    auto& p = page();
    p.library.loadDirectory(p.platform, std::string(kAssets) + "/library");
    EM_ASM(performance.mark('lurkpaw-library'));
    // (And the turn card's, which covers the splash on a phone held upright.)
    const std::string first =
        artOf(p.library, lurkpaw::screens::TARNLoader.name) + artOf(p.library, "TurnCard");
    const std::string soon = artOf(p.library, lurkpaw::screens::HomeScreen.name);
    lk_prepare("/assets/art", "/assets/sound", "/fonts/Quicksand-Bold.ttf", "/fonts/Quicksand-Medium.ttf",
               first.c_str(), soon.c_str());
    return 0;
}
