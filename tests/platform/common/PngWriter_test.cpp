/*
 * Writes small images to PNG and reads them back, checking that size and premultiplied pixels
 * survive the conversion to straight alpha and back. The failure cases cover a path that cannot be
 * written, a pixel buffer that does not fit the stated size, and unreadable input. Writing reports
 * through a bool and an error string, reading through an empty result.
 */
#include "platform/common/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/common/TempDir.h"

namespace {

TEST(PngWriter, RoundTripKeepsPremultipliedPixels) {
    runtime::Image image;
    image.width = 3;
    image.height = 2;
    // Six RGBA pixels, row by row, 24 bytes in all. No colour value exceeds its alpha, as
    // premultiplied data requires.
    image.pixels = {
        0x33, 0x66, 0x99, 255,  // opaque, every channel different
        0,    0,    0,    0,    // transparent
        128,  0,    64,   128,  // half-transparent magenta-ish, premultiplied
        255,  255,  255,  255,  //
        10,   20,   30,   40,   //
        0,    0,    0,    255,  //
    };
    TempDir dir;
    const std::string path = dir.path("shot.png");
    std::string error;
    ASSERT_TRUE(platform::writePng(path, image, error)) << error;
    const auto back = platform::readPng(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 3);
    ASSERT_EQ(back->height, 2);
    ASSERT_EQ(back->pixels.size(), image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // Setting the two low bits gives the alpha byte of the same pixel: byte 9 looks at byte
        // 11, whose value 128 allows a difference of 2.
        const bool exact = image.pixels[i | 3] == 255 || image.pixels[i | 3] == 0;
        // PNG stores straight alpha, so a translucent channel may move by a rounding step.
        EXPECT_NEAR(back->pixels[i], image.pixels[i], exact ? 0 : 2) << "byte " << i;
    }
}

TEST(PngWriter, FailuresAreReported) {
    TempDir dir;
    runtime::Image image;
    image.width = image.height = 1;
    image.pixels = {1, 2, 3, 255};
    std::string error;
    EXPECT_FALSE(platform::writePng(dir.path("no/such/dir/shot.png"), image, error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;

    // Leaves three bytes for a 1 x 1 image, which needs four.
    image.pixels.pop_back();
    EXPECT_FALSE(platform::writePng(dir.path("short.png"), image, error));
    EXPECT_FALSE(platform::writePng(dir.path("empty.png"), runtime::Image{}, error));

    EXPECT_FALSE(platform::readPng(dir.path("missing.png")));
    EXPECT_FALSE(platform::readPng(dir.write("fake.png", "not a png")));
}

}  // namespace
