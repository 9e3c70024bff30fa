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
    // The window's size as the X server has it now (a round trip), for telling whether the back
    // buffer may be behind it: the driver sizes the back buffer anew only after a swap.
    bool windowSize(int& width, int& height) const;

private:
    using Copy = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using Query = int (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
    Copy m_copy = nullptr;
    Query m_query = nullptr;
};

}  // namespace platform
