#pragma once

// Draws the display tree through an SDL_Renderer: the window's GPU renderer on the desktop, or a
// software renderer on an SDL_Surface for headless screenshots.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform/Letterbox.h"
#include "runtime/platform/Platform.h"

namespace platform {

// The stage's size, for the platform code (and benchmarks) that name it here.
using runtime::kStageHeight;
using runtime::kStageWidth;

class SdlRenderer : public runtime::Renderer {
public:
    // Does not own `renderer`. Destroy this object before SDL_DestroyRenderer; textures it made may
    // outlive both (they then free nothing, as SDL has already freed them with the renderer).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    std::shared_ptr<runtime::Texture> createTexture(const runtime::Image& image) override;
    void beginFrame() override;
    void drawTexture(const runtime::Texture& texture, const runtime::Matrix& imageToStage,
                     double alpha) override;
    void endFrame() override;
    // Of the output as it is now, also before the first frame or the first after a resize (the
    // runtime asks before it begins a frame, and rasterises the frame's art at it).
    double pixelScale() const override { return layout().scale; }
    std::string name() const override;

    // One output pixel as 0xAARRGGBB. Call it before endFrame: after a present the back buffer is gone.
    std::uint32_t readPixel(int x, int y);
    // The whole output as RGBA bytes, rows top to bottom (empty if it cannot be read); before endFrame.
    std::vector<std::uint8_t> readPixels();

    // Where the stage sits in output pixels since the last beginFrame.
    SDL_Rect stageRect() const { return m_stageRect; }
    const runtime::Letterbox& letterbox() const { return m_layout; }
    // False where the renderer lacks custom blend modes (SDL's software renderer): textures are then
    // stored straight-alpha and drawn with SDL_BLENDMODE_BLEND.
    bool premultipliedBlending() const { return m_premultipliedBlend; }
    // Fills only the part of each texture that its image covers, and samples art drawn texel for
    // pixel without filtering (on by default; the environment variable LURKPAW_FULL_QUADS=1 turns
    // both off, so a frame can be compared with whole, linearly filtered rectangles).
    void setMeshes(bool on) { m_meshes = on; }
    bool meshes() const { return m_meshes; }

private:
    runtime::Letterbox layout() const;
    void clearIfPending();

    SDL_Renderer* m_renderer;
    std::shared_ptr<bool> m_alive;  // shared with the textures: false once this renderer is gone
    bool m_premultipliedBlend = false;
    bool m_software = false;  // SDL's own rasteriser, which needs the workarounds in drawTexture
    bool m_meshes = true;
    runtime::Letterbox m_layout{0, 0};   // since the last beginFrame
    bool m_clearPending = false;         // beginFrame's clear, not yet needed
    std::vector<SDL_Vertex> m_vertices;  // reused by every draw
    std::vector<int> m_indices;
    SDL_Rect m_stageRect{0, 0, kStageWidth, kStageHeight};
};

// The pixels of a software-rendered surface as premultiplied RGBA, e.g. for a PNG screenshot.
runtime::Image readSurfaceImage(SDL_Surface* surface);

}  // namespace platform
