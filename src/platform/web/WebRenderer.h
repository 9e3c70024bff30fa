#pragma once

#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform/Letterbox.h"
#include "runtime/platform/Platform.h"

namespace platform {

// Draws the display tree with WebGL on the page's canvas: textured quads with premultiplied
// alpha, the 800 x 480 stage letterboxed into the canvas at its device-pixel size. Quads of the
// same texture that follow each other go to the GPU in one draw call.
class WebRenderer : public runtime::Renderer {
public:
    // The canvas by CSS selector ("#canvas"); check ok() afterwards. With `keepFrames` the
    // canvas keeps what was drawn (WebGL's preserveDrawingBuffer), so a frame may redraw only
    // what changed (beginFrameIn).
    explicit WebRenderer(const char* canvas, bool keepFrames = true);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // False (with the reason) when the browser gave no WebGL context.
    bool ok(std::string& error) const;
    // The canvas's drawing buffer in device pixels; the stage is placed anew. On an upright
    // phone the stage fills the height, its sides cut off (Letterbox::fitHeight).
    void setOutputSize(int width, int height, bool upright = false);
    // The browser took the WebGL context away (a GPU reset, a phone short of memory): nothing is
    // drawn until it gives it back, and then every texture is made again as it is next drawn.
    void contextLost();
    void contextRestored();
    bool lost() const { return m_lost; }
    // Fills only the part of each texture that its image covers, draws opaque art unblended and
    // samples texel-for-pixel art unfiltered (on by default; off draws every picture as a whole,
    // blended, linearly filtered rectangle, to compare with).
    void setMeshes(bool on) { m_meshes = on; }

    std::shared_ptr<runtime::Texture> createTexture(const runtime::Image& image) override;
    void beginFrame() override;
    void drawTexture(const runtime::Texture& texture, const runtime::Matrix& imageToStage,
                     double alpha) override;
    void endFrame() override;
    bool beginFrameIn(runtime::Rect& area) override;
    double pixelScale() const override { return m_box.scale; }
    std::string name() const override { return "webgl"; }

    // One output pixel as 0xAARRGGBB, which waits for the drawing so far to finish.
    std::uint32_t readPixel(int x, int y);
    // Canvas pixels to stage units; false while the canvas has no size.
    bool toStage(double px, double py, double& sx, double& sy) const;

    struct Rect {
        int x, y, width, height;
    };
    Rect stageRect() const { return {m_box.x, m_box.y, m_box.width, m_box.height}; }

private:
    void setUpGl();
    void flush();
    void begin();

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_context = 0;
    unsigned m_program = 0, m_buffer = 0;
    int m_posAttr = -1, m_uvAttr = -1, m_alphaAttr = -1, m_sizeUniform = -1;
    int m_maxTexture = 0;
    std::shared_ptr<bool> m_alive;  // shared with the textures: false once the context is gone
    bool m_lost = false;
    std::vector<float> m_batch;   // x, y, u, v, alpha per vertex
    unsigned m_batchTexture = 0;  // and the state the batch is drawn with
    bool m_batchBlend = true, m_batchNearest = false;
    bool m_blending = true;  // GL_BLEND as set
    bool m_meshes = true;
    runtime::Letterbox m_box;  // the canvas's drawing buffer and the stage in it
    bool m_keep = true;        // the drawing buffer is preserved
    bool m_kept = false;       // and holds the last frame, drawn on the canvas as it is now
    bool m_inParts = false;    // a frame begun in part
};

}  // namespace platform
