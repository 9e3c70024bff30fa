/*
 * Computes where the stage lies in an output, and maps stage areas to the output pixels they can
 * touch. Both fits choose a scale first, then derive the rounded size and offset that pixelsOf
 * relies on.
 */
#include "runtime/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace runtime {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    Letterbox l;
    l.outputWidth = outputWidth;
    l.outputHeight = outputHeight;
    // The tighter side decides: 1000 x 480 gives min(1.25, 1) = 1, so the stage is 800 wide with x
    // = 100.
    l.scale = std::min(static_cast<double>(outputWidth) / kStageWidth,
                       static_cast<double>(outputHeight) / kStageHeight);
    l.width = static_cast<int>(std::lround(kStageWidth * l.scale));
    l.height = static_cast<int>(std::lround(kStageHeight * l.scale));
    l.x = (outputWidth - l.width) / 2;
    l.y = (outputHeight - l.height) / 2;
    return l;
}

Letterbox Letterbox::fitHeight(int outputWidth, int outputHeight) {
    Letterbox l;
    l.outputWidth = outputWidth;
    l.outputHeight = outputHeight;
    l.scale = static_cast<double>(outputHeight) / kStageHeight;
    // On a narrow output x turns negative: 480 x 960 gives scale 2, width 1600, x = -560.
    l.width = static_cast<int>(std::lround(kStageWidth * l.scale));
    l.height = outputHeight;
    // Rounded down, as fit() rounds its bars: the same pixel grid for art either way.
    l.x = static_cast<int>(std::floor((outputWidth - l.width) / 2.0));
    l.y = 0;
    return l;
}

Letterbox::Pixels Letterbox::pixelsOf(const Rect& area) const {
    // Written as a negation so that a NaN scale is refused too.
    if (area.empty() || !(scale > 0)) return {};
    // Infinity or NaN cannot become an int, so such an area counts as the whole stage.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
        !std::isfinite(area.height))
        return {x, y, width, height};
    auto edge = [](double v, double lo, double hi) { return std::clamp(v, lo, hi); };
    // Clamping both edges to the stage leaves an area wholly outside it with zero width or height.
    const double l = edge(std::floor(x + area.x * scale) - 1, x, x + width);
    const double t = edge(std::floor(y + area.y * scale) - 1, y, y + height);
    const double r = edge(std::ceil(x + (area.x + area.width) * scale) + 1, x, x + width);
    const double b = edge(std::ceil(y + (area.y + area.height) * scale) + 1, y, y + height);
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t)};
}

bool texelForPixel(const Matrix& m) {
    return m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty);
}

}  // namespace runtime
