#pragma once

// Draws the display tree through an SDL_Renderer: the window's GPU renderer on the desktop, or a
// software renderer on an SDL_Surface for headless screenshots.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/GlxCopySubBuffer.h"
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
    // Partial redraw where the renderer keeps its frames (see keptBy). The area is widened to
    // whole pixels.
    bool beginFrameIn(runtime::Rect& area) override;
    void keepFrames(bool on) override { m_keepAsked = on; }
    // SDL's software renderer scales an unturned picture cut by the clip from a rounded part of
    // the texture, which shifts its pixels: such a draw must not be cut.
    bool clipsExactly(const runtime::Texture& texture, const runtime::Matrix& imageToStage) const override;

    // How this renderer keeps the frame it drew for the next to change in part.
    enum class Kept {
        No,         // it does not: every frame is drawn whole (a GPU, with vsync)
        Surface,    // SDL's software renderer: its surface holds the frame
        SubBuffer,  // a GL window under X11 on a software rasteriser: never swapped, shown by copy
        Target,     // a texture of its own, copied to the output each frame (when asked to keep)
    };
    Kept keptBy() const { return m_keptBy; }
    // Keeps frames in a texture of its own instead (a benchmark compares the two ways).
    void keepInTarget(bool on);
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
    void begin(bool part);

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
    // Partial redraw.
    Kept m_keptBy = Kept::No;
    std::optional<GlxCopySubBuffer> m_copy;
    bool m_keepAsked = true;
    bool m_kept = false;  // the output (or the target) holds the last frame, of m_keptBox
    runtime::Letterbox m_keptBox{0, 0};
    SDL_Texture* m_target = nullptr;   // Kept::Target's frame
    bool m_intoTarget = false;         // the frame being drawn goes to m_target
    SDL_Rect m_frameRect{0, 0, 0, 0};  // what this frame (or its part being drawn) changes, in output pixels
    std::vector<SDL_Rect> m_parts;     // a frame changed in part: each part
    // Kept::SubBuffer: the back buffer's size, once the driver has said it (none since the last
    // swap: 0). The driver sizes it anew only after a swap, so a frame at another size is
    // swapped, and a copy is made only at this size: one reaching outside the back buffer is an X
    // error, which ends the program.
    int m_backWidth = 0, m_backHeight = 0;
    bool m_wholeFrame = true;
};

// Asks Mesa's software rasteriser (llvmpipe, where there is no GPU) for two threads, unless
// LP_NUM_THREADS says otherwise. Its pool of a thread per core wakes every thread for every
// frame: for the small frames of partial redraw that costs more than the drawing (the game-over
// screen: about 6 % of a core against 2.5 %), while two still draw a whole full-screen frame in
// good time. A GPU's driver ignores it. Call it before the first window is made, while no other
// thread runs.
void preferFewRasteriserThreads();

// The pixels of a software-rendered surface as premultiplied RGBA, e.g. for a PNG screenshot.
runtime::Image readSurfaceImage(SDL_Surface* surface);

}  // namespace platform
