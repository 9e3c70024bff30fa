#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/common/FrontEnd.h"
#include "platform/common/NativePlatform.h"
#include "platform/sdl/SdlAudio.h"

namespace runtime {
class Runtime;
}

namespace platform {

class SdlRenderer;

// The desktop: a resizable window with the 800 x 480 stage letterboxed in it, drawn by SDL's
// GPU renderer with vsync at the window's real pixel scale, sound through SDL_mixer and the
// real clock. Escape, Backspace (and a pad's B) and the Android back key are the game's three
// back keys; F11 toggles full screen; losing focus or being minimised deactivates the game.
class SdlWindowPlatform : public NativePlatform {
public:
    // Where the window stands on the desktop, in screen coordinates (the remembered place): the
    // top-left of its frame, and the size of its inside.
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
    };

    // The menu entry's id (air.tarn.lurkpaw.desktop), which the window's class matches.
    static constexpr const char* kDesktopId = "air.tarn.lurkpaw";

    SdlWindowPlatform();
    ~SdlWindowPlatform() override;

    // Opens the window at `place` when it still fits a display, else centred at the stage's size.
    bool open(bool fullscreen, std::string& error, const std::optional<Place>& place = std::nullopt);
    Place place() const;
    // The window's icon from an SVG, made on any thread (it calls no SDL); a missing file gives
    // none, and the system's default stays.
    static std::optional<runtime::Image> iconImage(const std::string& svgPath);
    // Shown as the window's icon once the first frame is up.
    void setIcon(std::optional<runtime::Image> image);
    void toggleFullscreen();
    SdlAudio& audio() override { return *m_audio; }
    bool openUrl(const std::string& url) override;

    // Runs the window for `ms` of real time (forever when negative), until closed or quit.
    void run(runtime::Runtime& rt, double ms);
    bool closed() const { return m_closed; }
    // Draws one frame now.
    void present(runtime::Runtime& rt);
    SdlRenderer* renderer() { return m_renderer.get(); }
    // Writes the player's input as a script (with waits on the game clock) to `out`.
    void record(std::ostream* out) { m_front.record(out); }
    const runtime::ChangedFrames& frames() const { return m_front.frames(); }
    // Ends the process right after the first frame is presented (for timing the start).
    void quitAfterFirstFrame(bool on) { m_quitAfterFirstFrame = on; }

private:
    Place windowedPlace() const;
    void afterFirstFrame();
    void applyIcon();
    void handle(runtime::Runtime& rt, const SDL_Event& e);
    bool toStage(int wx, int wy, double& sx, double& sy) const;
    void showPointer(bool hand);
    void pressKey(runtime::Runtime& rt, const runtime::NamedKey& key, bool repeat);

    std::unique_ptr<SdlAudio> m_audio;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    bool m_closed = false;
    std::optional<Place> m_windowed;  // the place before going full screen
    SDL_Cursor* m_handCursor = nullptr;
    SDL_Cursor* m_arrowCursor = nullptr;
    bool m_hand = false;
    bool m_pads = false;
    int m_stickX = 0, m_stickY = 0;
    FrontEnd m_front;
    bool m_quitAfterFirstFrame = false;
    bool m_shown = false;  // the first frame is up
    int m_artReleased = 0;
    std::optional<runtime::Image> m_icon;
};

}  // namespace platform
