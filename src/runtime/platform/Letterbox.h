#pragma once

// The stage's size, and how every back end fits it into its output. Geometry only: no back end,
// no game.

#include "runtime/geom/Matrix.h"

namespace runtime {

// The logical stage in units: the game is drawn for this size and every output shows it whole.
inline constexpr int kStageWidth = 800;
inline constexpr int kStageHeight = 480;

// The stage fitted into an output of some pixel size: as large as it fits, centred, black bars
// beside it (or above and below). Its offsets are whole pixels, so art rasterised at `scale`
// lands on pixel boundaries.
struct Letterbox {
    int outputWidth = kStageWidth, outputHeight = kStageHeight;
    double scale = 1;                                              // output pixels per stage unit
    int x = 0, y = 0, width = kStageWidth, height = kStageHeight;  // the stage, in output pixels

    // For an output of positive size.
    static Letterbox fit(int outputWidth, int outputHeight);
    // The stage as tall as the output and centred, its sides cut off where the output is
    // narrower: an upright phone shows the middle of the stage (where the game draws its "turn
    // your phone" card) at full height instead of the whole stage as a thin strip.
    static Letterbox fitHeight(int outputWidth, int outputHeight);
    Matrix stageToOutput() const {
        return {scale, 0, 0, scale, static_cast<double>(x), static_cast<double>(y)};
    }
    // An output pixel position in stage units (outside 0..800 x 0..480 over the bars).
    Point toStage(double px, double py) const { return {(px - x) / scale, (py - y) / scale}; }
    // No bars: the stage covers every pixel of the output.
    bool fillsOutput() const { return x == 0 && y == 0 && width == outputWidth && height == outputHeight; }

    // Whole output pixels, rows from the top.
    struct Pixels {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };
    // The pixels a draw inside `area` (stage units) can reach: rounded outwards with a pixel to
    // spare for a rasteriser's rounding, within the stage's pixels.
    Pixels pixelsOf(const Rect& area) const;
    // Those pixels in stage units.
    Rect areaOf(const Pixels& p) const {
        return {(p.x - x) / scale, (p.y - y) / scale, p.width / scale, p.height / scale};
    }
};

// Art drawn texel for pixel: unscaled, unturned, at a whole-pixel offset in the output. Linear
// filtering then lands on texel centres and returns each texel as it is, so a renderer may
// sample it unfiltered (nearest gives the same pixels for less work).
bool texelForPixel(const Matrix& imageToOutput);

}  // namespace runtime
