#include "platform/sdl/SdlWindowPlatform.h"

#include <cmath>
#include <sstream>

#include "platform/sdl/SdlRenderer.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace platform {

SdlWindowPlatform::SdlWindowPlatform() = default;

SdlWindowPlatform::~SdlWindowPlatform() {
    if (runtime::Runtime::exists() && m_renderer)
        runtime::Runtime::current().art().forgetRenderer(m_renderer.get());
    m_renderer.reset();
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_audio.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowPlatform::open(bool fullscreen, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to a window nobody can see, and the game would play on
    // unseen for ever; only a driver asked for by name (SDL_VIDEODRIVER) is taken.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        error =
            "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); start it in "
            "a desktop session, under xvfb-run, or with --headless --script FILE";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("Lurkpaw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStageWidth,
                                kStageHeight, flags);
    if (!m_window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_sdlRenderer) m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdlRenderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdlRenderer);
    m_audio = std::make_unique<SdlAudio>();
    return true;
}

void SdlWindowPlatform::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) runtime::Console::trace("open failed: " + std::string(SDL_GetError()));
}

bool SdlWindowPlatform::toStage(int wx, int wy, double& sx, double& sy) const {
    int ww, wh, ow, oh;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_sdlRenderer, &ow, &oh);
    if (ww <= 0 || wh <= 0) return false;
    double px = wx * static_cast<double>(ow) / ww, py = wy * static_cast<double>(oh) / wh;
    SDL_Rect r = m_renderer->stageRect();
    double scale = m_renderer->pixelScale();
    if (scale <= 0) return false;
    sx = (px - r.x) / scale;
    sy = (py - r.y) / scale;
    return true;
}

void SdlWindowPlatform::note(runtime::Runtime& rt, const std::string& line) {
    if (!m_record) return;
    double dt = rt.now() - m_lastNoteAt;
    if (dt > 0) *m_record << "wait " << static_cast<long long>(std::lround(dt)) << "\n";
    m_lastNoteAt = rt.now();
    *m_record << line << "\n";
    m_record->flush();
}

void SdlWindowPlatform::handle(runtime::Runtime& rt, const SDL_Event& e) {
    double x, y;
    std::ostringstream at;
    switch (e.type) {
        case SDL_QUIT:
            m_closed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || !toStage(e.button.x, e.button.y, x, y)) break;
            at << "press " << std::lround(x) << " " << std::lround(y);
            note(rt, at.str());
            m_pressed = true;
            rt.pointerDown(std::lround(x), std::lround(y));
            break;
        case SDL_MOUSEMOTION:
            if (!toStage(e.motion.x, e.motion.y, x, y)) break;
            if (m_pressed) {
                at << "move " << std::lround(x) << " " << std::lround(y);
                note(rt, at.str());
            }
            rt.pointerMove(std::lround(x), std::lround(y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !toStage(e.button.x, e.button.y, x, y)) break;
            at << "release " << std::lround(x) << " " << std::lround(y);
            note(rt, at.str());
            m_pressed = false;
            rt.pointerUp(std::lround(x), std::lround(y));
            break;
        case SDL_KEYDOWN: {
            auto k = e.key.keysym.sym;
            if (k == SDLK_F11) {
                bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                if (!e.key.repeat) {
                    note(rt, "key back");
                    rt.keyDown(runtime::KeyboardEvent::BACK);
                }
            } else if (!e.key.repeat) {
                rt.keyDown(static_cast<int>(k));
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (m_active) {
                        m_active = false;
                        note(rt, "deactivate");
                        rt.deactivate();
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (!m_active) {
                        m_active = true;
                        note(rt, "activate");
                        rt.activate();
                    }
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            rt.saveStores();
            break;
        default:
            break;
    }
}

void SdlWindowPlatform::present(runtime::Runtime& rt) {
    if (m_renderer) rt.render(*m_renderer);
}

void SdlWindowPlatform::run(runtime::Runtime& rt, double ms) {
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 start = SDL_GetPerformanceCounter(), last = start;
    while (!m_closed && !rt.quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(rt, e);
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = (now - last) * 1000.0 / freq;
        last = now;
        // A long stall (a debugger, a suspended laptop) is not worth replaying frame by frame.
        rt.advance(std::min(dt, 250.0));
        present(rt);
        if (ms >= 0 && (now - start) * 1000.0 / freq >= ms) break;
        if (!m_renderer) SDL_Delay(5);
    }
}

}  // namespace platform
