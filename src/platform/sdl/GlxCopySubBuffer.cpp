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
    g.m_query = glProc<Query>("glXQueryDrawable");
    if (!g.m_copy || !g.m_query) return std::nullopt;
    return g;
}

bool GlxCopySubBuffer::windowSize(int& width, int& height) const {
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    unsigned w = 0, h = 0;
    m_query(m_display, m_drawable, kGlxWidth, &w);
    m_query(m_display, m_drawable, kGlxHeight, &h);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return w > 0 && h > 0;
}

void GlxCopySubBuffer::copy(int x, int y, int width, int height, int outputHeight) const {
    if (width > 0 && height > 0) m_copy(m_display, m_drawable, x, outputHeight - y - height, width, height);
}

}  // namespace platform
