/*
 * Renders small SVG files from a TempDir at various scales and inspects single pixels of the
 * result. The rasterizer returns the image and, through two out-parameters, the size in SVG units
 * before scaling, so the tests check both: pixel sizes are units times scale, rounded up. Failures
 * give an empty result and an error that starts with the path. Those cases are run from a table,
 * apart from the directory and the pipe, which need more than file content to set up.
 */
#include "platform/common/SvgRasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "platform/common/TempDir.h"

namespace {

using Rgba = std::array<int, 4>;

// Pixels lie row by row, four bytes each: in an image 10 wide, (3,3) starts at byte (3 * 10 + 3) *
// 4 = 132. There is no bounds check, so callers must stay inside the image.
Rgba pixel(const runtime::Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A 10 x 8 piece: an opaque square at (2,2)-(6,6) in a colour whose channels all differ (so a
// swapped byte order shows), and a half-transparent red bar at (7,0)-(9,8).
const char* kPiece = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8">
  <rect x="2" y="2" width="4" height="4" fill="#336699"/>
  <rect x="7" y="0" width="2" height="8" fill="#ff0000" fill-opacity="0.5"/>
</svg>)";

// The width and height are the expected pixel size of kPiece at this scale.
struct ScaleCase {
    double scale;
    int width, height;
};

class SvgRasterizerScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(SvgRasterizerScale, SizeAndPremultipliedPixelsFollowTheScale) {
    const ScaleCase c = GetParam();
    TempDir dir;
    const std::string path = dir.write("piece.svg", kPiece);
    double unitWidth = 0, unitHeight = 0;
    std::string error;
    const auto image = platform::rasterizeSvgFile(path, c.scale, unitWidth, unitHeight, error);
    // An ASSERT rather than an EXPECT, because the lines below dereference the result.
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(unitWidth, 10);
    EXPECT_EQ(unitHeight, 8);
    ASSERT_EQ(image->width, c.width);
    ASSERT_EQ(image->height, c.height);
    ASSERT_EQ(image->pixels.size(), static_cast<size_t>(c.width) * c.height * 4);

    // Takes SVG units and finds the pixel that covers them, so the same sample points serve every
    // scale. At 1.25, 3.5 becomes 4.375 and thus pixel 4.
    const auto at = [&](double ux, double uy) {
        return pixel(*image, static_cast<int>(ux * c.scale), static_cast<int>(uy * c.scale));
    };
    // The sample points keep away from edges, where a pixel would be a blend. At scale 1.25 the
    // square spans 2.5 to 7.5, so pixel (4,4) is fully covered.
    EXPECT_EQ(at(3.5, 3.5), (Rgba{0x33, 0x66, 0x99, 255}));
    EXPECT_EQ(at(0.5, 0.5), (Rgba{0, 0, 0, 0}));
    // Just below the square: at scale 1.25 this is row 9, the last one, while the square ends at
    // 7.5.
    EXPECT_EQ(at(3.5, 7.2), (Rgba{0, 0, 0, 0}));
    // Half-transparent red stays premultiplied: red equals alpha, about half.
    const Rgba half = at(8, 4);
    EXPECT_NEAR(half[3], 128, 1);
    EXPECT_EQ(half[0], half[3]);
    EXPECT_EQ(half[1], 0);
    EXPECT_EQ(half[2], 0);
}

// The last case has a fractional width: 10 * 1.25 = 12.5 rounds up to 13, while 8 * 1.25 is
// exactly 10.
INSTANTIATE_TEST_SUITE_P(Scales, SvgRasterizerScale,
                         testing::Values(ScaleCase{1, 10, 8}, ScaleCase{2, 20, 16}, ScaleCase{1.25, 13, 10}));

TEST(SvgRasterizer, SizeComesFromTheViewBoxWhenWidthAndHeightAreMissing) {
    TempDir dir;
    const std::string path =
        dir.write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
  <rect width="20" height="20" fill="#fff"/></svg>)");
    double unitWidth = 0, unitHeight = 0;
    std::string error;
    const auto image = platform::rasterizeSvgFile(path, 0.5, unitWidth, unitHeight, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(unitWidth, 40);
    EXPECT_EQ(unitHeight, 20);
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->height, 10);
    // The square fills the left half of the box, so at scale 0.5 it ends at x = 10, between the
    // two samples.
    EXPECT_EQ(image->alphaAt(5, 5), 255);
    EXPECT_EQ(image->alphaAt(15, 5), 0);
}

TEST(SvgRasterizer, ViewBoxMapsOntoTheStatedSize) {
    TempDir dir;
    const std::string path = dir.write(
        "mapped.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 100 100">
  <rect width="50" height="100" fill="#000"/></svg>)");
    double unitWidth = 0, unitHeight = 0;
    std::string error;
    const auto image = platform::rasterizeSvgFile(path, 3, unitWidth, unitHeight, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(unitWidth, 10);
    ASSERT_EQ(image->width, 30);
    // The stated size wins over the viewBox: half of 10 units is 5, and at scale 3 the edge falls
    // at x = 15. Pixels 13 and 16 lie on either side, clear of the edge itself.
    EXPECT_EQ(image->alphaAt(13, 15), 255);
    EXPECT_EQ(image->alphaAt(16, 15), 0);
}

TEST(SvgRasterizer, FractionalSizesRoundUpAndTinyOnesGiveOnePixel) {
    TempDir dir;
    const std::string odd =
        dir.write("odd.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.5" height="3.2"/>)");
    const std::string tiny =
        dir.write("tiny.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0.1" height="0.1"/>)");
    double unitWidth = 0, unitHeight = 0;
    std::string error;
    auto image = platform::rasterizeSvgFile(odd, 1.5, unitWidth, unitHeight, error);
    ASSERT_TRUE(image) << error;
    EXPECT_DOUBLE_EQ(unitWidth, 10.5);
    // 10.5 * 1.5 = 15.75 gives 16, and 3.2 * 1.5 = 4.8 gives 5. The reported unit width keeps its
    // fraction.
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 5);
    image = platform::rasterizeSvgFile(tiny, 1, unitWidth, unitHeight, error);
    ASSERT_TRUE(image) << error;
    // 0.1 rounds up to 1 as well, so a tiny drawing still yields an image that can be used.
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 1);
}

// One row of the failure table. The fault is a fragment that must occur in the message, not the
// whole text.
struct BadCase {
    const char* name;
    const char* content;  // nullptr: the file does not exist
    const char* fault;
};

class SvgRasterizerError : public testing::TestWithParam<BadCase> {};

TEST_P(SvgRasterizerError, FailsWithOneLineNamingTheFile) {
    const BadCase c = GetParam();
    TempDir dir;
    // With null content only the path is built and nothing is written. An empty string does create
    // a file, which is a different case with a different message.
    const std::string path = c.content ? dir.write(c.name, c.content) : dir.path(c.name);
    double unitWidth = -1, unitHeight = -1;
    std::string error;
    EXPECT_FALSE(platform::rasterizeSvgFile(path, 1, unitWidth, unitHeight, error));
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SvgRasterizerError,
    testing::Values(
        BadCase{"missing.svg", nullptr, "cannot open"},
        BadCase{"unclosed.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\"", "cannot parse"},
        BadCase{"notxml.svg", "this is not svg at all", "cannot parse"},
        BadCase{"empty.svg", "", "cannot parse"},
        BadCase{"zero.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="5"/>)", "zero size"},
        BadCase{"nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", "no size"}),
    [](const testing::TestParamInfo<BadCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so the
        // extension is cut off: "zero.svg" becomes "zero". The part before the dot must be unique
        // in the table.
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

// Neither is an SVG, and librsvg would call the first a failed allocation and block on the second.
TEST(SvgRasterizer, ADirectoryOrAPipeSaysWhatItIs) {
    TempDir dir;
    const std::string folder = dir.path("folder.svg"), pipe = dir.path("pipe.svg");
    // Both names end in ".svg", so only the kind of the file, not its name, can give it away.
    std::filesystem::create_directory(folder);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    double w, h;
    std::string error;
    EXPECT_FALSE(platform::rasterizeSvgFile(folder, 1, w, h, error));
    EXPECT_EQ(error, folder + ": cannot open SVG: is a directory");
    EXPECT_FALSE(platform::rasterizeSvgFile(pipe, 1, w, h, error));
    EXPECT_EQ(error, pipe + ": cannot open SVG: is not a regular file");
}

}  // namespace
