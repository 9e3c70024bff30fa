#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/common/NativePlatform.h"
#include "platform/headless/RecordingAudio.h"
#include "runtime/display/ChangedFrames.h"

namespace runtime {
class Runtime;
}

namespace platform {

class SdlRenderer;

// No window, no sound device, the virtual clock. It draws only when asked for a screenshot:
// the same tree through SDL's software renderer into a surface, which keeps the last picture, so
// that only what changed since is drawn again (all of it with LURKPAW_FULL_REDRAW=1).
class HeadlessPlatform : public NativePlatform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    RecordingAudio& audio() override { return m_audio; }
    // Records the address; a test can make the device refuse it.
    bool openUrl(const std::string& url) override {
        m_opened.push_back(url);
        return !m_refuseUrls;
    }
    const std::vector<std::string>& openedUrls() const { return m_opened; }
    void refuseUrls(bool on) { m_refuseUrls = on; }

    // Draws the stage at `scale` (800 x 480 at 1) and writes it as PNG.
    bool screenshot(runtime::Runtime& rt, const std::string& path, double scale, std::string& error);
    // The same drawing, as pixels.
    runtime::Image draw(runtime::Runtime& rt, double scale);
    // What the screenshots drew so far (null before the first).
    const runtime::ChangedFrames* frames() const { return m_frames.get(); }

private:
    void ensureTarget(runtime::Runtime& rt, double scale);

    RecordingAudio m_audio;
    std::vector<std::string> m_opened;
    bool m_refuseUrls = false;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    // The surface keeps the last picture, so a screenshot redraws only what changed since.
    std::unique_ptr<runtime::ChangedFrames> m_frames;
    double m_scale = 0;
    runtime::Runtime* m_drawnBy = nullptr;
};

}  // namespace platform
