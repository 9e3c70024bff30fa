/*
 * Formats through ICU and turns to strftime when ICU gives no formatter, an error or no text, so
 * the caller has no error to handle.
 */
#include "platform/common/DateFormat.h"

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include <ctime>
#include <memory>

namespace platform {

namespace {

std::string strftimeFallback(std::int64_t epochMs) {
    // time_t counts whole seconds, so the milliseconds are dropped: 1999 becomes 1.
    const std::time_t seconds = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return std::to_string(epochMs);
    char buffer[128];
    // strftime returns 0 if the text does not fit the buffer, which makes the result empty.
    const size_t length = std::strftime(buffer, sizeof buffer, "%B %d, %Y %H:%M:%S", &local);
    return std::string(buffer, length);
}

}  // namespace

std::string formatLongDateTime(std::int64_t epochMs) {
    // Made per call: formatting is rare and a shared DateFormat is not safe across threads.
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kLong, icu::DateFormat::kLong));
    if (!format) return strftimeFallback(epochMs);
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    icu::FieldPosition position;
    // UDate is a count of milliseconds, so no division is needed here.
    format->format(static_cast<UDate>(epochMs), text, position, status);
    if (U_FAILURE(status) || text.isBogus() || text.isEmpty()) return strftimeFallback(epochMs);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace platform
