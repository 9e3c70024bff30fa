#pragma once

namespace lurkpaw {

// The game's version, as the about screen shows it; a test holds it to the build's.
inline constexpr const char* kVersion = "0.1.0";

}  // namespace lurkpaw
