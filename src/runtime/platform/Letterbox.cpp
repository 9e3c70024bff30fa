#include "runtime/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace runtime {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    Letterbox l;
    l.outputWidth = outputWidth;
    l.outputHeight = outputHeight;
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
    l.width = static_cast<int>(std::lround(kStageWidth * l.scale));
    l.height = outputHeight;
    // Rounded down, as fit() rounds its bars: the same pixel grid for art either way.
    l.x = static_cast<int>(std::floor((outputWidth - l.width) / 2.0));
    l.y = 0;
    return l;
}

bool texelForPixel(const Matrix& m) {
    return m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty);
}

}  // namespace runtime
