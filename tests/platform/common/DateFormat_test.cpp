#include "platform/common/DateFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(DateFormat, LongDateTimeShowsTheYearAndTheTime) {
    // 23 December 2026 around noon UTC: the same calendar year in every time zone.
    const std::string text = platform::formatLongDateTime(1798000000000);
    EXPECT_NE(text.find("2026"), std::string::npos) << text;
    EXPECT_NE(text.find(':'), std::string::npos) << text;
    EXPECT_NE(platform::formatLongDateTime(1798000000000 + 3600 * 1000), text) << "the hour shows";
}

}  // namespace
