/*
 * Renders a text box into a premultiplied image. render() sizes the box in pixels, fetches the
 * fonts, has layoutLines split and wrap the text, then draws each line's outline and its fill over
 * it through compositeOver. Fonts are cached by weight, size and outline thickness, with a failed
 * open kept as null. closeFonts may be called between renders, since the next one opens what it
 * needs again.
 */
#include "platform/common/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#ifndef LURKPAW_FONT_BOLD
// These paths apply unless the build defines its own.
#define LURKPAW_FONT_BOLD "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
#endif
#ifndef LURKPAW_FONT_REGULAR
#define LURKPAW_FONT_REGULAR "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf"
#endif

namespace platform {

namespace {

// Larger than any screen we rasterise for; past this a style is nonsense, not a text box.
constexpr double kMaxSide = 16384;

// Rounds up so that a partial pixel still fits: 100.2 units at scale 1.5 make 151 pixels. The
// negated test also catches NaN, and 0 tells the caller there is no box.
int boxSide(double units, double scale) {
    const double pixels = std::ceil(units * scale);
    if (!(pixels > 0) || pixels > kMaxSide) return 0;
    return static_cast<int>(pixels);
}

// Takes 0xRRGGBB, the casts dropping the higher bits: 0xFF8000 gives 255, 128, 0, opaque.
SDL_Color sdlColor(std::uint32_t rgb) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                     255};
}

// Text that cannot be measured counts as 0 wide, so the wrapping below treats it as fitting.
int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting with this byte (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Appends a word too wide for the box as pieces that fit, cut between characters.
void breakLongWord(TTF_Font* font, const std::string& word, int maxWidth, std::vector<std::string>& lines,
                   std::string& current) {
    for (size_t i = 0; i < word.size();) {
        // A sequence cut short by the end of the word is taken as it is.
        const size_t n = std::min(sequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
        const std::string next = word.substr(i, n);
        // A single character wider than the box still gets a line; without the empty test, a blank
        // line would be pushed before it. The last piece stays in current for the caller to go on
        // with.
        if (!current.empty() && textWidth(font, current + next) > maxWidth) {
            lines.push_back(current);
            current.clear();
        }
        current += next;
        i += n;
    }
}

// Greedy word wrap of one paragraph (no newlines) at maxWidth pixels.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
    std::string current;
    size_t start = 0;
    bool first = true;
    // The equal case lets an empty paragraph through once, so it yields one blank line, and keeps
    // a trailing space as an empty last word.
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        // Tests first rather than an empty current, so leading spaces are kept.
        const std::string candidate = first ? word : current + " " + word;
        if (first || textWidth(font, candidate) <= maxWidth) {
            current = candidate;
        } else {
            // The space at the break is dropped, as in any text field.
            lines.push_back(current);
            current = word;
        }
        // Only a word alone on its line can be too wide here. Its tail becomes the current line,
        // so the next word may still join it.
        if (textWidth(font, current) > maxWidth && current == word) {
            current.clear();
            breakLongWord(font, word, maxWidth, lines, current);
        }
        first = false;
        start = end + 1;
    }
    lines.push_back(current);
}

// Blank lines are kept: "a\n\nb" gives three lines, and a text ending in a newline ends with an
// empty one.
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& utf8, bool wordWrap, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        std::string paragraph =
            utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        // An outline can use up the whole width, leaving maxWidth at zero or less; the lines are
        // then left unwrapped.
        if (wordWrap && maxWidth > 0) {
            wrapParagraph(font, paragraph, maxWidth, lines);
        } else {
            lines.push_back(paragraph);
        }
        // Must come before the step below, where npos + 1 would wrap round to 0 and start the text
        // again.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Draws a straight-alpha SDL surface over the premultiplied image at (left, top), clipped.
void compositeOver(SDL_Surface* rendered, int left, int top, runtime::Image& image) {
    SDL_Surface* surface = rendered;
    // The loop reads each pixel as a 0xAARRGGBB word, so other layouts are converted first.
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!surface) return;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // The ranges are in surface coordinates. With left = -3 drawing starts at column 3; with left
    // = 90 in a 100-pixel image it stops before column 10. A surface wholly outside gives an empty
    // range.
    const int x0 = std::max(0, -left), x1 = std::min(surface->w, image.width - left);
    const int y0 = std::max(0, -top), y1 = std::min(surface->h, image.height - top);
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<size_t>(y) * surface->pitch);
        std::uint8_t* out =
            image.pixels.data() + ((static_cast<size_t>(y + top) * image.width) + x0 + left) * 4;
        for (int x = x0; x < x1; ++x, out += 4) {
            const Uint32 p = row[x];
            const unsigned a = p >> 24;
            if (a == 0) continue;
            const unsigned src[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            const unsigned keep = 255 - a;
            for (int c = 0; c < 3; ++c) {
                // The source is multiplied by its alpha here, while the image already is
                // premultiplied and is only scaled by what shows through; 127 rounds to nearest.
                // White at alpha 128 over opaque black gives 128 for colour and 128 + 127 = 255
                // for alpha.
                out[c] = static_cast<std::uint8_t>((src[c] * a + 127) / 255 + (out[c] * keep + 127) / 255);
            }
            out[3] = static_cast<std::uint8_t>(a + (out[3] * keep + 127) / 255);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // Frees only the converted copy; the caller keeps ownership of rendered.
    if (surface != rendered) SDL_FreeSurface(surface);
}

void drawLine(TTF_Font* font, const std::string& line, std::uint32_t color, int left, int top,
              runtime::Image& image) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), sdlColor(color));
    if (!surface) return;  // e.g. a line of nothing SDL_ttf can draw
    compositeOver(surface, left, top, image);
    SDL_FreeSurface(surface);
}

}  // namespace

TextRenderer::TextRenderer() {
    // A failed start is not fatal: render() then returns blank boxes of the right size.
    m_ttfReady = TTF_Init() == 0;
    if (!m_ttfReady) std::fprintf(stderr, "text: cannot start SDL_ttf: %s\n", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed before TTF_Quit; entries for failed opens are null and skipped.
    for (auto& [key, font] : m_fonts) {
        if (font) TTF_CloseFont(font);
    }
    // SDL_ttf counts its users, so this only shuts it down after the last renderer.
    if (m_ttfReady) TTF_Quit();
}

// Null entries stay, so a font that failed to open is neither tried nor reported again.
void TextRenderer::closeFonts() {
    for (auto it = m_fonts.begin(); it != m_fonts.end();) {
        if (it->second) {
            TTF_CloseFont(it->second);
            it = m_fonts.erase(it);
        } else {
            ++it;
        }
    }
}

TTF_Font* TextRenderer::font(bool bold, int pixelSize, int outlinePixels) {
    // The outline is a setting of the font object itself, so each thickness needs its own; sharing
    // one would outline the fill as well. The result may be null and is valid until closeFonts.
    const FontKey key{bold, pixelSize, outlinePixels};
    if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
    const char* path = bold ? LURKPAW_FONT_BOLD : LURKPAW_FONT_REGULAR;
    // At SDL_ttf's 72 dpi a point is a pixel, so this is the em size in pixels.
    TTF_Font* opened = TTF_OpenFont(path, pixelSize);
    if (!opened) {
        std::fprintf(stderr, "%s: cannot open font at %d px: %s\n", path, pixelSize, TTF_GetError());
    } else if (outlinePixels > 0) {
        TTF_SetFontOutline(opened, outlinePixels);
    }
    m_fonts.emplace(key, opened);  // a failure is remembered too, so it is reported once
    return opened;
}

runtime::Image TextRenderer::render(const std::string& utf8, const runtime::TextStyle& style, double scale) {
    runtime::Image image;
    image.width = boxSide(style.width, scale);
    image.height = boxSide(style.height, scale);
    // Without a box the image is 0 x 0; the later early returns give a transparent image of full
    // size instead.
    if (image.width == 0 || image.height == 0) {
        image.width = image.height = 0;
        return image;
    }
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    if (!m_ttfReady || utf8.empty()) return image;

    const double sizePixels = std::round(style.size * scale);
    // Written as a negation so that NaN is refused too.
    if (!(sizePixels >= 1) || sizePixels > kMaxSide) return image;
    const int pixelSize = static_cast<int>(sizePixels);
    int outlinePixels = 0;
    if (style.outline > 0) {
        // A thin outline still shows: 0.3 units at scale 1 round to 0 and become 1 pixel. The size
        // check above keeps the upper bound from falling below 1.
        outlinePixels = static_cast<int>(std::clamp(std::round(style.outline * scale), 1.0, sizePixels));
    }

    TTF_Font* fill = font(style.bold, pixelSize, 0);
    if (!fill) return image;
    // If only this font fails to open, the fill is drawn without an outline.
    TTF_Font* outline = outlinePixels > 0 ? font(style.bold, pixelSize, outlinePixels) : nullptr;

    // The outline stays inside the box: lines are laid out in the box less its thickness.
    const int inset = outlinePixels;
    // Measured with the fill font alone, so outline and fill share the same breaks. A 200-pixel
    // box with a 3-pixel outline wraps at 194.
    const std::vector<std::string> lines = layoutLines(fill, utf8, style.wordWrap, image.width - 2 * inset);
    const int lineSkip = std::max(1, TTF_FontLineSkip(fill));

    int top = inset;
    for (const std::string& line : lines) {
        // Lines starting below the box are dropped; one that crosses its edge is clipped when
        // composited.
        if (top >= image.height) break;
        if (!line.empty()) {
            const int width = textWidth(fill, line);
            int left = inset;
            // In a 200-pixel box an 80-pixel line starts at 60 when centred, and at 117 when
            // right-aligned with a 3-pixel outline. A line wider than the box gets a negative left
            // and is clipped.
            if (style.align == runtime::TextAlign::Center) left = (image.width - width) / 2;
            if (style.align == runtime::TextAlign::Right) left = image.width - inset - width;
            // SDL_ttf pads an outlined line by its thickness on every side.
            if (outline)
                drawLine(outline, line, style.outlineColor, left - outlinePixels, top - outlinePixels, image);
            drawLine(fill, line, style.color, left, top, image);
        }
        // Empty lines advance too, which leaves their gap in the text.
        top += lineSkip;
    }
    return image;
}

}  // namespace platform
