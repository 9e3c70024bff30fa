#include "runtime/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

struct Fit {
    int outW, outH;
    double scale;
    int x, y, w, h;
};

// Every back end fits the stage so: the window, the canvas, a phone held either way.
TEST(LetterboxTest, TheStageIsAsLargeAsFitsCentredOnWholePixels) {
    for (const Fit& f : {Fit{800, 480, 1, 0, 0, 800, 480}, Fit{1600, 960, 2, 0, 0, 1600, 960},
                         Fit{1000, 480, 1, 100, 0, 800, 480}, Fit{1001, 480, 1, 100, 0, 800, 480},
                         Fit{800, 600, 1, 0, 60, 800, 480}, Fit{2532, 1170, 2.4375, 291, 0, 1950, 1170},
                         Fit{390, 844, 0.4875, 0, 305, 390, 234}}) {
        SCOPED_TRACE(testing::Message() << f.outW << "x" << f.outH);
        const Letterbox l = Letterbox::fit(f.outW, f.outH);
        EXPECT_DOUBLE_EQ(l.scale, f.scale);
        EXPECT_EQ(l.x, f.x);
        EXPECT_EQ(l.y, f.y);
        EXPECT_EQ(l.width, f.w);
        EXPECT_EQ(l.height, f.h);
        EXPECT_EQ(l.fillsOutput(), f.x == 0 && f.y == 0 && f.w == f.outW && f.h == f.outH);
        // A pointer where a stage point is drawn comes back as that point.
        const Point p = l.stageToOutput().apply({123, 45});
        const Point back = l.toStage(p.x, p.y);
        EXPECT_NEAR(back.x, 123, 1e-9);
        EXPECT_NEAR(back.y, 45, 1e-9);
    }
}

// An upright phone: the stage at the screen's full height, its middle on the screen's middle.
TEST(LetterboxTest, FitHeightShowsTheMiddleOfTheStageAtFullHeight) {
    for (const Fit& f : {Fit{1170, 2532, 5.275, -1525, 0, 4220, 2532},
                         Fit{390, 844, 844 / 480.0, -509, 0, 1407, 844}, Fit{800, 480, 1, 0, 0, 800, 480}}) {
        SCOPED_TRACE(testing::Message() << f.outW << "x" << f.outH);
        const Letterbox l = Letterbox::fitHeight(f.outW, f.outH);
        EXPECT_DOUBLE_EQ(l.scale, f.scale);
        EXPECT_EQ(l.x, f.x);
        EXPECT_EQ(l.y, f.y);
        EXPECT_EQ(l.width, f.w);
        EXPECT_EQ(l.height, f.h);
        const Point middle = l.toStage(f.outW / 2.0, f.outH / 2.0);
        EXPECT_NEAR(middle.x, 400, 1 / f.scale) << "within a pixel";
        EXPECT_NEAR(middle.y, 240, 1e-9);
        // Even a 21:9 phone shows the card's column, x 305 to 495.
        const Point left = l.toStage(0, 0), right = l.toStage(f.outW, 0);
        EXPECT_LE(left.x, 305);
        EXPECT_GE(right.x, 495);
    }
    const Letterbox tall = Letterbox::fitHeight(1080, 2520);
    EXPECT_LE(tall.toStage(0, 0).x, 305);
    EXPECT_GE(tall.toStage(1080, 0).x, 495);
}

TEST(LetterboxTest, TexelForPixelIsUnscaledUnturnedArtAtAWholePixel) {
    EXPECT_TRUE(texelForPixel(Matrix::translation(3, -7)));
    EXPECT_TRUE(texelForPixel(Matrix{}));
    EXPECT_FALSE(texelForPixel(Matrix::translation(3.5, 0)));
    EXPECT_FALSE(texelForPixel(Matrix::scaling(2, 2)));
    EXPECT_FALSE(texelForPixel(Matrix::scaling(-1, 1))) << "mirrored";
    EXPECT_FALSE(texelForPixel(Matrix::compose(0, 0, 1, 1, 90)));
}

}  // namespace
}  // namespace runtime
