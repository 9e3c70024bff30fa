#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The default locale's long date and long time in the default time zone, as UTF-8, e.g.
// "December 23, 2026 at 6:37:47 AM UTC". Falls back to "%B %d, %Y %H:%M:%S" if ICU fails.
std::string formatLongDateTime(std::int64_t epochMs);

}  // namespace platform
