/*
 * Hashes small grey rooms drawn in memory and bounds the bit distance from both sides: at most 4
 * bits for a slightly dimmer wall or a box moved 2 pixels, at least 10 for a dark wall or a box
 * moved 80.
 */
#include "../../tools/PerceptualHash.h"

#include <gtest/gtest.h>

namespace {

// A 200 x 120 room: a wall over a floor, with a box standing on it.
runtime::Image room(std::uint8_t wall, int boxX = 60) {
    runtime::Image img{200, 120, std::vector<std::uint8_t>(200 * 120 * 4, 255)};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t v = y < 80 ? wall : 150;
            // The box covers rows 50 to 99, so it overlaps both wall and floor.
            if (x >= boxX && x < boxX + 40 && y >= 50 && y < 100) v = 40;
            std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
            p[0] = p[1] = p[2] = v;
        }
    return img;
}

TEST(PerceptualHash, SamePictureSameHashAndSmallChangesStayClose) {
    EXPECT_EQ(art::perceptualHash(room(220)), art::perceptualHash(room(220)));
    EXPECT_LE(art::hashDistance(art::perceptualHash(room(220)), art::perceptualHash(room(216))), 4);
    // A hash cell is 200 / 32 = 6.25 pixels wide, so this shift stays within a third of one.
    EXPECT_LE(art::hashDistance(art::perceptualHash(room(220)), art::perceptualHash(room(220, 62))), 4);
}

TEST(PerceptualHash, ADifferentLightOrLayoutTurnsManyBits) {
    const auto day = art::perceptualHash(room(220));
    EXPECT_GE(art::hashDistance(day, art::perceptualHash(room(60))), 10) << "a dark wall";
    EXPECT_GE(art::hashDistance(day, art::perceptualHash(room(220, 140))), 10) << "the box across the room";
}

}  // namespace
