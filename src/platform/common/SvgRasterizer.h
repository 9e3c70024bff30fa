#pragma once

#include <optional>
#include <string>

#include "runtime/platform/Platform.h"

namespace platform {

// Rasterises an SVG file at `scale` pixels per SVG unit into a premultiplied RGBA image of
// ceil(unitWidth * scale) x ceil(unitHeight * scale) pixels (at least 1 x 1). The SVG's size in
// units is its width/height attributes, or its viewBox when those are missing. On failure returns
// nothing and sets error to one line naming the file and the fault.
std::optional<runtime::Image> rasterizeSvgFile(const std::string& path, double scale, double& unitWidth,
                                               double& unitHeight, std::string& error);

}  // namespace platform
