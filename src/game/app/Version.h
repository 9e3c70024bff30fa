#pragma once

namespace lurkpaw {

// The game's version, as --version and the about screen show it: CMake's project version.
inline constexpr const char* kVersion = LURKPAW_VERSION;

}  // namespace lurkpaw
