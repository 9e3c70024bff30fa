/*
 * Draws a runtime's stage into an SDL surface in memory and gives the pixels back as an image or
 * as a PNG file. Each drawing passes through ensureTarget, which keeps the surface, the renderers
 * and the frame tracker as one set and rebuilds the whole set when the scale or the runtime
 * changes.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <cmath>

#include "platform/common/FrontEnd.h"
#include "platform/common/PngWriter.h"
#include "platform/sdl/SdlRenderer.h"
#include "runtime/Runtime.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform::~HeadlessPlatform() {
    // m_drawnBy may outlive its runtime, so it is compared with the current one before it is used.
    if (m_drawnBy && runtime::Runtime::exists() && &runtime::Runtime::current() == m_drawnBy) {
        m_drawnBy->art().forgetRenderer(m_renderer.get());
        if (m_frames) m_drawnBy->art().forgetRenderer(m_frames->cacheKey());
    }
    // The order matters: the software renderer draws into the surface, so the surface goes last.
    m_frames.reset();
    m_renderer.reset();
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

void HeadlessPlatform::ensureTarget(runtime::Runtime& rt, double scale) {
    if (m_renderer && scale == m_scale && m_drawnBy == &rt) return;
    if (m_renderer && m_drawnBy == &rt) {
        rt.art().forgetRenderer(m_renderer.get());
        rt.art().forgetRenderer(m_frames->cacheKey());
    }
    m_frames.reset();
    m_renderer.reset();
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    // Rounded to whole pixels: scale 1.5 gives 1200 x 720.
    int w = static_cast<int>(std::lround(runtime::kStageWidth * scale));
    int h = static_cast<int>(std::lround(runtime::kStageHeight * scale));
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    m_sdlRenderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
    // On failure m_renderer stays null, so draw returns an empty image and the next call tries
    // again.
    if (m_sdlRenderer) m_renderer = std::make_unique<SdlRenderer>(m_sdlRenderer);
    m_frames = std::make_unique<runtime::ChangedFrames>();
    m_frames->setPartial(!fullRedrawAsked());
    m_scale = scale;
    m_drawnBy = &rt;
}

runtime::Image HeadlessPlatform::draw(runtime::Runtime& rt, double scale) {
    ensureTarget(rt, scale);
    if (!m_renderer) return {};
    m_frames->render(rt, *m_renderer);
    return readSurfaceImage(m_surface);
}

bool HeadlessPlatform::screenshot(runtime::Runtime& rt, const std::string& path, double scale,
                                  std::string& error) {
    runtime::Image img = draw(rt, scale);
    if (img.empty()) {
        error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return false;
    }
    return writePng(path, img, error);
}

}  // namespace platform
