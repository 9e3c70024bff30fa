#pragma once

#include <SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/common/DesktopServices.h"
#include "platform/sdl/SdlAudio.h"

namespace runtime {
class Runtime;
}

namespace platform {

class SdlRenderer;

// The desktop: a resizable window with the 800 x 480 stage letterboxed in it, drawn by SDL's
// GPU renderer with vsync at the window's real pixel scale, sound through SDL_mixer and the
// real clock. Escape, Backspace and the Android back key are the back key; F11 toggles full
// screen; losing focus or being minimised deactivates the game.
class SdlWindowPlatform : public DesktopServices {
public:
    SdlWindowPlatform();
    ~SdlWindowPlatform() override;

    bool open(bool fullscreen, std::string& error);
    // The window's icon, from the game's SVG icon; a missing file leaves the system's default.
    void setIcon(const std::string& svgPath);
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
    void record(std::ostream* out) { m_record = out; }

private:
    void handle(runtime::Runtime& rt, const SDL_Event& e);
    bool toStage(int wx, int wy, double& sx, double& sy) const;
    void note(runtime::Runtime& rt, const std::string& line);

    std::unique_ptr<SdlAudio> m_audio;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    bool m_closed = false;
    bool m_active = true;
    bool m_pressed = false;
    std::ostream* m_record = nullptr;
    double m_lastNoteAt = 0;
};

}  // namespace platform
