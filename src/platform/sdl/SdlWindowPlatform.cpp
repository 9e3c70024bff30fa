#include "platform/sdl/SdlWindowPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <vector>

#include "platform/common/SvgRasterizer.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlRenderer.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace platform {

SdlWindowPlatform::SdlWindowPlatform() {
    preferFewRasteriserThreads();
}

SdlWindowPlatform::~SdlWindowPlatform() {
    if (runtime::Runtime::exists() && m_renderer) {
        runtime::Runtime::current().art().forgetRenderer(m_renderer.get());
        runtime::Runtime::current().art().forgetRenderer(m_front.cacheKey());
    }
    m_renderer.reset();
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_handCursor) SDL_FreeCursor(m_handCursor);
    if (m_arrowCursor) SDL_FreeCursor(m_arrowCursor);
    m_audio.reset();
    if (m_pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {
// A remembered place that no longer lies on a display (a monitor unplugged, a smaller screen).
bool fitsADisplay(const SdlWindowPlatform::Place& p) {
    // The minimum size also turns away the all-zero Place that place returns when no windowed
    // position is known, so open falls back to the centred default.
    if (p.width < 200 || p.height < 120) return false;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(d, &r) != 0) continue;
        // The whole window must lie inside the usable area of one display, so a window spanning
        // two is refused. With a usable area of 1920 x 1040 at 0,0, an 800 wide window at x = 1000
        // ends at 1800 and fits, but at x = 1200 it ends at 2000 and does not.
        if (p.x >= r.x && p.y >= r.y && p.x + p.width <= r.x + r.w && p.y + p.height <= r.y + r.h)
            return true;
    }
    return false;
}
}  // namespace

// SDL reports where the window's inside is, but a window manager places a new window by its
// frame (the title bar and borders it draws): the place remembered is the frame's, so that the
// window opens again where it was left rather than a title bar lower each time.
SdlWindowPlatform::Place SdlWindowPlatform::windowedPlace() const {
    Place p;
    SDL_GetWindowPosition(m_window, &p.x, &p.y);
    SDL_GetWindowSize(m_window, &p.width, &p.height);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0) {
        p.x -= left;
        p.y -= top;
    }
    return p;
}

SdlWindowPlatform::Place SdlWindowPlatform::place() const {
    Place p;
    if (!m_window) return p;
    // Full screen, the windowed place is the one to come back to: keep what it was.
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        Place w = m_windowed.value_or(Place{});  // none known: the default size next time
        w.fullscreen = true;
        return w;
    }
    return windowedPlace();
}

bool SdlWindowPlatform::open(bool fullscreen, std::string& error, const std::optional<Place>& place) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window's class (X11) and app id (Wayland) are the menu entry's id, so that a dock
    // shows the running game under its entry; one set by the player is kept.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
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
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = runtime::kStageWidth,
        h = runtime::kStageHeight;
    if (place && fitsADisplay(*place)) {
        x = place->x;
        y = place->y;
        w = place->width;
        h = place->height;
        m_windowed = *place;
    }
    if (place && place->fullscreen) fullscreen = true;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("Lurkpaw", x, y, w, h, flags);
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
    m_audio = std::make_unique<SdlAudio>(false);  // the device opens after the first frame
    return true;
}

// What can wait until the player sees the window: the icon and the pads (a pad plugged in now
// arrives as an added device, like one plugged in later).
void SdlWindowPlatform::afterFirstFrame() {
    dropPrefetched();
    m_audio->start();
    applyIcon();
    // Pads are a bonus: without the subsystem the game plays on with mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m_pads = true;
}

void SdlWindowPlatform::pressKey(runtime::Runtime& rt, const runtime::NamedKey& key, bool repeat) {
    if (m_front.key(rt, key, repeat)) toggleFullscreen();  // F11, the only key that is the window's
}

// A hand over whatever a tap would reach, an arrow elsewhere.
void SdlWindowPlatform::showPointer(bool hand) {
    if (hand == m_hand) return;
    m_hand = hand;
    if (!m_handCursor) m_handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (!m_arrowCursor) m_arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_SetCursor(hand ? m_handCursor : m_arrowCursor);
}

void SdlWindowPlatform::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) m_windowed = windowedPlace();
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::optional<runtime::Image> SdlWindowPlatform::iconImage(const std::string& svgPath) {
    double w = 0, h = 0;
    std::string error;
    if (!rasterizeSvgFile(svgPath, 1, w, h, error) || w <= 0) {
        runtime::Console::fault("window icon: " + error);
        return std::nullopt;
    }
    auto image = rasterizeSvgFile(svgPath, 64 / w, w, h, error);
    if (!image) return std::nullopt;
    // SDL wants straight alpha; the rasteriser gives premultiplied pixels.
    for (size_t i = 0; i + 3 < image->pixels.size(); i += 4)
        if (int a = image->pixels[i + 3]; a > 0 && a < 255)
            for (int c = 0; c < 3; ++c)
                image->pixels[i + c] =
                    static_cast<std::uint8_t>(std::min(255, image->pixels[i + c] * 255 / a));
    return image;
}

void SdlWindowPlatform::setIcon(std::optional<runtime::Image> image) {
    m_icon = std::move(image);
    if (m_shown) applyIcon();
}

void SdlWindowPlatform::applyIcon() {
    if (!m_icon || m_icon->empty()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(m_icon->pixels.data(), m_icon->width, m_icon->height,
                                                        32, m_icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        SDL_SetWindowIcon(m_window, s);
        SDL_FreeSurface(s);
    }
    m_icon.reset();
}

namespace {
// SDL hands the address to xdg-open in a process it does not wait for, so it reports success even
// where there is no xdg-open at all; then nothing can open the page, and nothing was opened.
bool opensAddresses() {
#if defined(__linux__) || defined(__FreeBSD__)
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
    return false;
#else
    return true;
#endif
}
}  // namespace

bool SdlWindowPlatform::openUrl(const std::string& url) {
    if (!opensAddresses()) {
        runtime::Console::trace("open failed: no xdg-open on the PATH to hand the address to");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    runtime::Console::trace("open failed: " + std::string(SDL_GetError()));
    return false;
}

bool SdlWindowPlatform::toStage(int wx, int wy, double& sx, double& sy) const {
    int ww, wh, ow, oh;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_sdlRenderer, &ow, &oh);
    if (ww <= 0 || wh <= 0) return false;
    // Window points to output pixels (a HiDPI window has more pixels than points), then to stage
    // units: the stage where the last frame put it, at the output's scale of now.
    runtime::Letterbox box = m_renderer->letterbox();
    box.scale = m_renderer->pixelScale();
    if (box.scale <= 0) return false;
    const runtime::Point p =
        box.toStage(wx * static_cast<double>(ow) / ww, wy * static_cast<double>(oh) / wh);
    sx = p.x;
    sy = p.y;
    return true;
}

void SdlWindowPlatform::handle(runtime::Runtime& rt, const SDL_Event& e) {
    double x, y;
    switch (e.type) {
        case SDL_QUIT:
            m_closed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && toStage(e.button.x, e.button.y, x, y))
                m_front.press(rt, x, y);
            break;
        case SDL_MOUSEMOTION:
            if (toStage(e.motion.x, e.motion.y, x, y)) showPointer(m_front.move(rt, x, y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && toStage(e.button.x, e.button.y, x, y))
                m_front.release(rt, x, y);
            break;
        case SDL_KEYDOWN:
            if (const runtime::NamedKey* key = sdlNamedKey(e.key.keysym.sym))
                pressKey(rt, *key, e.key.repeat);
            else
                m_front.otherKey(rt, static_cast<int>(e.key.keysym.sym), e.key.repeat);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Any pad SDL's mapping database knows, plugged in now or at start.
            if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const runtime::NamedKey* key = sdlNamedButton(e.cbutton.button)) pressKey(rt, *key, false);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The left stick moves the ring once per push past the middle.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
            int dir = e.caxis.value > 16000 ? 1 : e.caxis.value < -16000 ? -1 : 0;
            int& held = x ? m_stickX : m_stickY;
            if (dir != 0 && dir != held) pressKey(rt, *sdlNamedStick(x, dir), false);
            held = dir;
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                m_front.redraw();
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    m_front.deactivate(rt);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    m_front.activate(rt);
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            m_front.redraw();  // what the renderer kept of the last frame is gone
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            rt.saveStores();
            break;
        default:
            break;
    }
}

void SdlWindowPlatform::present(runtime::Runtime& rt) {
    // Draws directly, without asking m_frames whether the picture changed, and leaves m_mustDraw
    // as it is.
    if (m_renderer) rt.render(*m_renderer);
}

void SdlWindowPlatform::run(runtime::Runtime& rt, double ms) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    auto since = [freq](Uint64 t) {
        return static_cast<double>(SDL_GetPerformanceCounter() - t) * 1000.0 / freq;
    };
    while (!m_closed && !rt.quitRequested()) {
        // Input waits for the first frame: the pointer over a window not yet drawn has nothing
        // to hover.
        SDL_Event e;
        if (m_shown)
            while (SDL_PollEvent(&e)) handle(rt, e);
        const Uint64 now = SDL_GetPerformanceCounter();
        m_front.advance(rt, static_cast<double>(now - last) * 1000.0 / freq);
        last = now;
        const bool drew = m_renderer && m_front.draw(rt, *m_renderer);
        // The fonts a frame rendered text with are not kept for the next text (a tap's count, a
        // new screen): opening one again costs far less than the memory each holds meanwhile.
        if (drew) closeFonts();
        if (drew) {
            if (m_quitAfterFirstFrame) {
                // Timing the start: gone at once after the first present, as the bare SDL
                // program it is measured against.
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        if ((drew || !m_renderer) && !m_shown) {
            m_shown = true;
            afterFirstFrame();
        }
#ifdef __GLIBC__
        // Art let go leaves free pages inside the heap, which glibc keeps unless asked.
        if (int released = rt.art().releasedCount(); released != m_artReleased) {
            m_artReleased = released;
            malloc_trim(0);
        }
#endif
        if (ms >= 0 && static_cast<double>(now - start) * 1000.0 / freq >= ms) break;
        // Nothing can change before the next step: sleep until it is due or input arrives,
        // rather than spin (a still screen then costs next to nothing).
        // Rounded up: waking a little early would spin until the step is due.
        double wait = rt.msToNextStep() - since(now);
        if (ms >= 0) wait = std::min(wait, ms - since(start));
        if (wait > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait)));
    }
}

}  // namespace platform
