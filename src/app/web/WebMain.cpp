// The game in a browser page. The page hands its options (index.html turns ?seed=1&clock=manual
// into the arguments "seed=1" "clock=manual"); once the art, sounds and font are decoded the game
// boots as on the desktop, and each browser frame runs the steps that real time holds and draws
// what changed. With clock=manual the game clock moves only through window.lurkpawAdvance(ms),
// so that a test sees exactly the frames a headless run sees.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "game/services/Services.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebRenderer.h"
#include "runtime/Runtime.h"
#include "runtime/display/ChangedFrames.h"
#include "runtime/display/TreePrinter.h"
#include "runtime/events/Event.h"

extern "C" {
void lk_prepare(const char* artDir, const char* soundDir, const char* boldFont, const char* regularFont);
void lk_listen();
void lk_expose();
void lk_cursor(int hand);
void lk_quit(int code);
}

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kDataDir = "/local";  // its files live in localStorage
constexpr double kMaxAdvanceMs = 24 * 60 * 60 * 1000.0;

struct Page {
    platform::WebPlatform platform{kDataDir};
    std::unique_ptr<platform::WebRenderer> renderer;
    std::unique_ptr<runtime::Runtime> rt;
    runtime::ChangedFrames frames;
    std::optional<std::uint64_t> seed;
    bool manualClock = false;
    bool fullQuads = false;  // every picture drawn whole, to compare with
    bool mustDraw = true;    // resized or shown again: the next frame is drawn whatever it holds
    bool active = true;
    double last = 0;
    std::string answer;  // what the last hook returned, alive until the next call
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
    lurkpaw::stopGame();
    p.rt.reset();
    lk_quit(code);
}

void frame() {
    auto& p = page();
    if (!p.rt) return;
    const double now = emscripten_get_now();
    const double dt = now - p.last;
    p.last = now;
    // A tab in the background gets no frames; coming back is not worth replaying frame by frame.
    if (!p.manualClock) p.rt->advance(std::min(dt, 250.0));
    if (p.rt->quitRequested()) return finish();
    if (p.renderer->lost()) return;  // the game plays on; nothing can be drawn until it is back
    if (p.frames.render(*p.rt, *p.renderer, p.mustDraw)) p.mustDraw = false;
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
    p.mustDraw = true;
    return EM_TRUE;
}

int focusKey(const std::string& k) {
    using K = runtime::KeyboardEvent;
    if (k == "ArrowLeft") return K::LEFT;
    if (k == "ArrowRight") return K::RIGHT;
    if (k == "ArrowUp") return K::UP;
    if (k == "ArrowDown") return K::DOWN;
    if (k == "Enter" || k == " ") return K::ENTER;
    return 0;
}

// Escape pauses and resumes a level (elsewhere it is the back key), Backspace is the back key, as
// on the desktop; the arrows and Enter drive the focus ring; M is the sound. Keys held with Ctrl,
// Alt or Meta stay the browser's.
EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    auto& p = page();
    if (!p.rt || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    const std::string k = e->key;
    if (k == "Escape" || k == "Backspace") {
        if (!e->repeat)
            p.rt->keyDown(k == "Escape" ? runtime::KeyboardEvent::ESCAPE : runtime::KeyboardEvent::BACK);
    } else if (int key = focusKey(k)) {
        p.rt->keyDown(key);
    } else if (k == "m" || k == "M") {
        if (!e->repeat) p.rt->keyDown(runtime::KeyboardEvent::M);
    } else if (k.size() == 1 && !e->repeat) {
        p.rt->keyDown(std::tolower(static_cast<unsigned char>(k[0])));
        return EM_FALSE;
    } else {
        return EM_FALSE;
    }
    return EM_TRUE;  // no scrolling by the arrows, no going back by Backspace
}

// A hidden page (another tab, a minimised window, a phone's home screen) is a deactivated game.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    auto& p = page();
    if (!p.rt) return EM_FALSE;
    if (e->hidden && p.active) {
        p.active = false;
        p.rt->deactivate();
        p.rt->saveStores();  // a hidden page may be discarded without another word
    } else if (!e->hidden && !p.active) {
        p.active = true;
        p.rt->activate();
        p.mustDraw = true;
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
    // Facebook's web pages open in a new tab; there are no adverts on the web.
    lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Desktop});
    runtime::RuntimeOptions options;
    options.assetsDir = kAssets;
    options.dataDir = kDataDir;
    options.seed = p.seed;
    p.rt = std::make_unique<runtime::Runtime>(p.platform, options);
    auto& rt = *p.rt;
    rt.library().loadDirectory(p.platform, std::string(kAssets) + "/library");
    lurkpaw::registerGame(rt.library());
    lurkpaw::startGame(rt);
    rt.activate();  // the first coming to the foreground, as on a device

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onUnload);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
    lk_listen();
    lk_expose();
    p.last = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, 0);
}

// kind: 0 press, 1 move, 2 release; x, y in canvas pixels.
EMSCRIPTEN_KEEPALIVE void lurkpaw_web_pointer(int kind, double x, double y) {
    auto& p = page();
    double sx, sy;
    if (!p.rt || !p.renderer->toStage(x, y, sx, sy)) return;
    const double ix = std::lround(sx), iy = std::lround(sy);
    if (kind == 0) p.rt->pointerDown(ix, iy);
    if (kind == 1) {
        p.rt->pointerMove(ix, iy);
        lk_cursor(p.rt->stage().answersTapAt({sx, sy}));
    }
    if (kind == 2) p.rt->pointerUp(ix, iy);
}

EMSCRIPTEN_KEEPALIVE void lurkpaw_web_resize(int width, int height) {
    auto& p = page();
    if (!p.renderer) return;
    p.renderer->setOutputSize(width, height);
    p.mustDraw = true;
}

// The display tree as the headless `tree` command prints it.
EMSCRIPTEN_KEEPALIVE const char* lurkpaw_web_tree() {
    auto& p = page();
    if (!p.rt) return "";
    std::ostringstream out;
    runtime::printTree(p.rt->stage(), out, p.rt->focusRing().shown() ? p.rt->focusRing().focused() : nullptr);
    p.answer = out.str();
    if (!p.answer.empty() && p.answer.back() == '\n') p.answer.pop_back();
    return p.answer.c_str();
}

// The game's store as JSON, as the headless `store` command prints it.
EMSCRIPTEN_KEEPALIVE const char* lurkpaw_web_store() {
    auto& p = page();
    runtime::LocalStore* s = p.rt ? p.rt->firstStore() : nullptr;
    p.answer = s ? s->data().dump() : "{}";
    return p.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void lurkpaw_web_advance(double ms) {
    auto& p = page();
    if (!p.rt || !(ms >= 0) || ms > kMaxAdvanceMs) return;
    p.rt->advance(ms);
    if (p.rt->quitRequested()) finish();
}

}  // extern "C"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!parseOption(argv[i]))
            std::cerr << "lurkpaw: unknown page option " << argv[i]
                      << " (known: seed=N, clock=manual, quads=full)\n";
    lk_prepare("/assets/art", "/assets/sound", "/fonts/Quicksand-Bold.ttf", "/fonts/Quicksand-Medium.ttf");
    return 0;
}
