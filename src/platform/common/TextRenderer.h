#pragma once

#include <map>
#include <string>
#include <tuple>

#include "runtime/platform/Platform.h"

struct _TTF_Font;

namespace platform {

// Renders text fields with SDL2_ttf and the game's font. Needs no video subsystem, only TTF_Init,
// so it works headless. Not thread-safe: one renderer per thread.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // A premultiplied RGBA image of exactly ceil(style.width * scale) x ceil(style.height * scale):
    // lines from the top, aligned within the box, wrapped at its width if style.wordWrap, the
    // outline beneath the fill; whatever overflows the box is clipped.
    runtime::Image render(const std::string& utf8, const runtime::TextStyle& style, double scale);
    // Closes the fonts opened so far (each holds its own copy of the font's tables and a glyph
    // cache, some 2 MB at a paused level); the next render opens what it needs again. A font that
    // could not be opened stays remembered, so that it is still reported once.
    void closeFonts();

private:
    // bold, pixel size, outline pixels (0 for the fill font)
    using FontKey = std::tuple<bool, int, int>;

    // nullptr if the font cannot be opened (reported once per key).
    _TTF_Font* font(bool bold, int pixelSize, int outlinePixels);

    bool m_ttfReady = false;
    std::map<FontKey, _TTF_Font*> m_fonts;
};

}  // namespace platform
