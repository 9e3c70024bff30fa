/*
 * Renders short texts into RGBA images and checks them by measuring their ink instead of comparing
 * them with stored pictures. A test builds a style with box, renders through the fixture's
 * renderer at some scale, and reduces the image with inkOf to a bounding box and pixel count, or
 * with opaquePixelsOf to a colour count. Many expectations compare one render with another, with
 * some slack, so they do not rest on exact glyph shapes. The last two tests check that closing the
 * fonts or destroying a second renderer leaves rendering intact.
 */
#include "platform/common/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Bounding box of the visible pixels, both ends inclusive. The bounds start inverted so that the
// first pixel sets all four; until then width() and height() are negative, so check any() before
// relying on them.
struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int pixels = 0;
    bool any() const { return pixels > 0; }
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

Ink inkOf(const runtime::Image& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Pixels below about a quarter of full alpha are left out, so that faint glyph edges
            // do not widen the box.
            if (image.alphaAt(x, y) < 64) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            ++ink.pixels;
        }
    }
    return ink;
}

// Counts fully opaque pixels of exactly this colour; fails on any pixel that is not premultiplied.
int opaquePixelsOf(const runtime::Image& image, std::uint32_t rgb) {
    int count = 0;
    // Four bytes a pixel, alpha last. A premultiplied channel cannot exceed its alpha; a failed
    // check is not fatal, so the counting goes on.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const std::uint8_t* p = &image.pixels[i];
        EXPECT_TRUE(p[0] <= p[3] && p[1] <= p[3] && p[2] <= p[3]) << "not premultiplied at byte " << i;
        if (p[3] == 255 && p[0] == (rgb >> 16 & 0xFF) && p[1] == (rgb >> 8 & 0xFF) && p[2] == (rgb & 0xFF))
            ++count;
    }
    return count;
}

runtime::TextStyle box(double width, double height, double size = 20) {
    runtime::TextStyle style;
    style.width = width;
    style.height = height;
    style.size = size;
    return style;
}

class TextRendererTest : public testing::Test {
protected:
    platform::TextRenderer text;
};

TEST_F(TextRendererTest, ImageIsExactlyTheScaledBox) {
    // Fractional sizes show that the image rounds up: 123.4 * 1.5 = 185.1 gives 186 and 30.2 * 1.5
    // = 45.3 gives 46, where rounding to nearest would give 185 and 45.
    runtime::TextStyle style = box(123.4, 30.2);
    for (const char* content : {"", "Hi", "A line far too long to fit in this little box at all, clipped"}) {
        const runtime::Image image = text.render(content, style, 1.5);
        EXPECT_EQ(image.width, 186) << content;
        EXPECT_EQ(image.height, 46) << content;
        EXPECT_EQ(image.pixels.size(), 186u * 46 * 4) << content;
    }
    EXPECT_FALSE(inkOf(text.render("", style, 1.5)).any());
}

TEST_F(TextRendererTest, InkIsTheStyleColourAndPremultiplied) {
    runtime::TextStyle style = box(200, 40, 24);
    style.color = 0x3366CC;
    for (bool bold : {false, true}) {
        style.bold = bold;
        const runtime::Image image = text.render("Lurkpaw", style, 1);
        EXPECT_GT(opaquePixelsOf(image, 0x3366CC), 20) << "bold " << bold;
        const Ink ink = inkOf(image);
        ASSERT_TRUE(ink.any());
        EXPECT_LT(ink.minY, 12) << "lines start at the top";
    }
}

TEST_F(TextRendererTest, FontSizeFollowsTheScale) {
    const runtime::TextStyle style = box(300, 60, 20);
    const Ink one = inkOf(text.render("Meow meow", style, 1));
    const Ink two = inkOf(text.render("Meow meow", style, 2));
    ASSERT_TRUE(one.any());
    // The slack is a share of the size at scale 1: ink 100 pixels wide there must be 185 to 215
    // wide at scale 2.
    EXPECT_NEAR(two.width(), 2.0 * one.width(), 0.15 * one.width());
    EXPECT_NEAR(two.height(), 2.0 * one.height(), 0.25 * one.height());
}

TEST_F(TextRendererTest, AlignsWithinTheBox) {
    runtime::TextStyle style = box(300, 40);
    style.align = runtime::TextAlign::Left;
    const Ink left = inkOf(text.render("Find me", style, 1));
    style.align = runtime::TextAlign::Center;
    const Ink center = inkOf(text.render("Find me", style, 1));
    style.align = runtime::TextAlign::Right;
    const Ink right = inkOf(text.render("Find me", style, 1));
    ASSERT_TRUE(left.any() && center.any() && right.any());
    EXPECT_LE(left.minX, 3);
    EXPECT_NEAR((center.minX + center.maxX) / 2.0, 150, 4);
    EXPECT_GE(right.maxX, 300 - 5);
    // Alignment may only move the line, not change its drawn extent.
    EXPECT_EQ(left.width(), right.width());
}

TEST_F(TextRendererTest, NewlinesAlwaysBreakAndWrapBreaksAtTheBoxWidth) {
    runtime::TextStyle style = box(120, 200);
    const Ink oneLine = inkOf(text.render("cat", style, 1));
    const Ink twoLines = inkOf(text.render("cat\ncat", style, 1));
    ASSERT_TRUE(oneLine.any());
    EXPECT_GT(twoLines.height(), oneLine.height() + 10);
    EXPECT_EQ(twoLines.width(), oneLine.width());

    const std::string sentence = "the cat hides behind the old garden gate";
    const Ink unwrapped = inkOf(text.render(sentence, style, 1));
    style.wordWrap = true;
    const Ink wrapped = inkOf(text.render(sentence, style, 1));
    EXPECT_LT(unwrapped.height(), twoLines.height()) << "without wrap it stays one line";
    // At scale 1 the box has columns 0 to 119, so ink in column 119 means the line reached the
    // right edge.
    EXPECT_GE(unwrapped.maxX, 119) << "without wrap the line runs past the box and is clipped";
    EXPECT_GT(wrapped.height(), 2 * oneLine.height());
    EXPECT_LT(wrapped.maxX, 120);

    // A word wider than the box is cut rather than lost.
    const Ink longWord = inkOf(text.render("Supercalifragilistic", style, 1));
    // wordWrap is still on from above, so the extra height shows the word going on in another
    // line.
    EXPECT_GT(longWord.height(), oneLine.height() + 10);
}

TEST_F(TextRendererTest, OutlineIsDrawnBeneathTheFillInsideTheBox) {
    runtime::TextStyle style = box(200, 50, 28);
    style.color = 0xFFFFFF;
    style.outlineColor = 0x3B2A20;
    const Ink plain = inkOf(text.render("51", style, 1));
    style.outline = 2;
    const runtime::Image image = text.render("51", style, 1);
    const Ink outlined = inkOf(image);
    EXPECT_GT(opaquePixelsOf(image, 0x3B2A20), 10);
    EXPECT_GT(opaquePixelsOf(image, 0xFFFFFF), 10) << "the fill stays on top";
    // An outline of 2 can add 2 pixels on each side; asking for 3 of those 4 leaves room for a
    // faint outer edge that inkOf skips.
    EXPECT_GE(outlined.width(), plain.width() + 3);
    EXPECT_GE(outlined.minX, 0);
    EXPECT_LE(outlined.minX, 3);
}

// The window closes the fonts after each frame that rendered text: text rendered again after that,
// bold and outlined or plain, comes out pixel for pixel the same.
TEST_F(TextRendererTest, TextRenderedAgainAfterTheFontsWereClosedIsTheSame) {
    runtime::TextStyle outlined = box(200, 50, 28);
    outlined.bold = true;
    outlined.outline = 2;
    for (const runtime::TextStyle& style : {box(160, 30), outlined}) {
        const runtime::Image first = text.render("Find the cat! 51", style, 1.5);
        text.closeFonts();
        const runtime::Image again = text.render("Find the cat! 51", style, 1.5);
        ASSERT_TRUE(inkOf(first).any());
        EXPECT_EQ(again.pixels, first.pixels) << "bold " << style.bold;
    }
}

TEST_F(TextRendererTest, SeveralRenderersShareSdlTtf) {
    {
        // Destroyed at the end of this inner scope, while the fixture's renderer, built before it,
        // is still alive.
        platform::TextRenderer other;
        EXPECT_TRUE(inkOf(other.render("one", box(100, 30), 1)).any());
    }
    // The other renderer's shutdown must not have closed SDL_ttf under this one.
    EXPECT_TRUE(inkOf(text.render("two", box(100, 30), 1)).any());
}

}  // namespace
