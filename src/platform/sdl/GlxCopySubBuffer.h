#pragma once

#include <optional>

namespace platform {

// Shows a part of a GL window's back buffer without swapping buffers (GLX_MESA_copy_sub_buffer).
// A window that is never swapped keeps its back buffer as it was drawn, so the next frame may
// redraw only what changed. Taken only where the GL is a software rasteriser under X11 (Mesa's
// llvmpipe, as under Xvfb): there a swap copies the whole picture anyway, and a partial copy is
// the cheapest kept frame. A GPU keeps swapping (with vsync, no tearing).
class GlxCopySubBuffer {
public:
    // For the GL context current now (SDL's renderer's, just made); nothing where unavailable.
    static std::optional<GlxCopySubBuffer> ofCurrentContext();
    // The pixels from (x, y), rows counted from the top of an output `outputHeight` high.
    void copy(int x, int y, int width, int height, int outputHeight) const;
    // Whether the back buffer is `width` x `height` now, asked of the driver itself (no round
    // trip to the X server). A copy reaching outside the back buffer is an X error that ends the
    // program, and the back buffer is not the window's size: the driver takes the window's size
    // from the server once after each swap (Mesa's drisw), whatever the size is later. So this
    // answer holds until the next swap. Flushes the frame drawn so far; the read framebuffer must
    // be the window's.
    bool backBufferIs(int width, int height) const;

private:
    using Copy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using ReadPixels = void (*)(int x, int y, int width, int height, unsigned format, unsigned type,
                                void* pixels);
    using PixelStore = void (*)(unsigned name, int value);
    using GetInteger = void (*)(unsigned name, int* value);
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
    Copy m_copy = nullptr;
    ReadPixels m_readPixels = nullptr;
    PixelStore m_pixelStore = nullptr;
    GetInteger m_getInteger = nullptr;
};

}  // namespace platform
