#pragma once

#include <optional>
#include <string>

#include "runtime/platform/Platform.h"

namespace platform {

// Writes a premultiplied RGBA image as a PNG (which stores straight alpha; cairo converts).
bool writePng(const std::string& path, const runtime::Image& premultipliedRgba, std::string& error);

// Reads a PNG back as premultiplied RGBA; nothing if the file is missing or not a PNG.
std::optional<runtime::Image> readPng(const std::string& path);

}  // namespace platform
