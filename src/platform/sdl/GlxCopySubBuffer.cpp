#include "platform/sdl/GlxCopySubBuffer.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace platform {

namespace {

// GLX and GL by name through SDL, which has loaded them: no X11 headers, no link to libGL.
template <typename F>
F glProc(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

bool hasWord(const char* list, const char* word) {
    if (!list) return false;
    const size_t n = std::strlen(word);
    for (const char* p = list; (p = std::strstr(p, word)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::optional<GlxCopySubBuffer> GlxCopySubBuffer::ofCurrentContext() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 || !SDL_GL_GetCurrentContext()) return std::nullopt;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = glProc<GetString>("glGetString");
    const auto* renderer =
        getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
    if (!renderer) return std::nullopt;
    const std::string name = renderer;
    if (name.find("llvmpipe") == std::string::npos && name.find("softpipe") == std::string::npos &&
        name.find("Software Rasterizer") == std::string::npos)
        return std::nullopt;

    auto currentDisplay = glProc<void* (*)()>("glXGetCurrentDisplay");
    auto currentDrawable = glProc<unsigned long (*)()>("glXGetCurrentDrawable");
    auto currentContext = glProc<void* (*)()>("glXGetCurrentContext");
    auto queryContext = glProc<int (*)(void*, void*, int, int*)>("glXQueryContext");
    auto extensions = glProc<const char* (*)(void*, int)>("glXQueryExtensionsString");
    if (!currentDisplay || !currentDrawable || !currentContext || !queryContext || !extensions)
        return std::nullopt;
    GlxCopySubBuffer g;
    g.m_display = currentDisplay();
    g.m_drawable = currentDrawable();
    int screen = 0;
    constexpr int kGlxScreen = 0x800C;
    if (!g.m_display || !g.m_drawable ||
        queryContext(g.m_display, currentContext(), kGlxScreen, &screen) != 0)
        return std::nullopt;
    // GLX hands out an entry point for any name: the extension must be listed.
    if (!hasWord(extensions(g.m_display, screen), "GLX_MESA_copy_sub_buffer")) return std::nullopt;
    g.m_copy = glProc<Copy>("glXCopySubBufferMESA");
    g.m_readPixels = glProc<ReadPixels>("glReadPixels");
    g.m_pixelStore = glProc<PixelStore>("glPixelStorei");
    g.m_getInteger = glProc<GetInteger>("glGetIntegerv");
    if (!g.m_copy || !g.m_readPixels || !g.m_pixelStore || !g.m_getInteger) return std::nullopt;
    return g;
}

bool GlxCopySubBuffer::backBufferIs(int width, int height) const {
    if (width <= 0 || height <= 0) return false;
    constexpr unsigned kPackAlignment = 0x0D05, kPackRowLength = 0x0D02, kPackSkipRows = 0x0D03,
                       kPackSkipPixels = 0x0D04, kPackBuffer = 0x88ED, kRgba = 0x1908, kFloat = 0x1406;
    int packBuffer = 0;
    m_getInteger(kPackBuffer, &packBuffer);
    if (packBuffer != 0) return false;  // a read would go into a buffer object, not here
    // The 2 x 2 pixels about the corner (width, height), counted from the bottom left as GL
    // counts. Mesa's ReadPixels leaves what lies outside the framebuffer unwritten, and a colour
    // read as floats is never negative: the back buffer is width x height exactly when the
    // corner's own pixel is read and the two beside it, to the right and above, are not.
    float px[2][2][4];
    for (auto& row : px)
        for (auto& p : row)
            for (float& c : p) c = -1;
    const unsigned names[] = {kPackAlignment, kPackRowLength, kPackSkipRows, kPackSkipPixels};
    int kept[4];
    for (int i = 0; i < 4; ++i) m_getInteger(names[i], &kept[i]);
    m_pixelStore(kPackAlignment, 4);
    for (int i = 1; i < 4; ++i) m_pixelStore(names[i], 0);
    m_readPixels(width - 1, height - 1, 2, 2, kRgba, kFloat, px);
    for (int i = 0; i < 4; ++i) m_pixelStore(names[i], kept[i]);
    auto read = [](const float(&p)[4]) { return p[0] >= 0; };
    return read(px[0][0]) && !read(px[0][1]) && !read(px[1][0]);
}

void GlxCopySubBuffer::copy(int x, int y, int width, int height, int outputHeight) const {
    if (width > 0 && height > 0) m_copy(m_display, m_drawable, x, outputHeight - y - height, width, height);
}

}  // namespace platform
