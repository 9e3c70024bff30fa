/*
 * Converts between JSON values, doubles and text, for log lines and for storage. valueText() hands
 * its numbers to numberText(), and asNumber() hands its strings to textToNumber(), so each number
 * rule lives in one place.
 */
#include "game/data/Values.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace lurkpaw {

std::string numberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // The limit keeps the cast in range: 51.0 gives "51", while 1e15 goes to the stream below and
    // gives "1e+15".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    std::ostringstream s;
    s.precision(15);
    s << d;
    return s.str();
}

std::string valueText(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return numberText(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "null";
    if (v.is_array()) {
        std::string out;
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ",";
            // A null inside an array leaves its place empty: [1,null,"a"] gives "1,,a".
            if (!v[i].is_null()) out += valueText(v[i]);
        }
        return out;
    }
    return "[object Object]";
}

Value numberValue(double d) {
    // Below 9e15, which is under 2^53, a double holds each whole number exactly, so the cast loses
    // nothing.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
        return Value(static_cast<long long>(d));
    return Value(d);
}

double textToNumber(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return 0;
    size_t b = text.find_last_not_of(" \t\r\n");
    std::string t = text.substr(a, b - a + 1);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // strtod also takes hex, "inf" and "nan": the game reads plain decimals only.
    bool decimal = t.find_first_not_of("0123456789.+-eE") == std::string::npos;
    // The character test alone would pass "1-2"; there strtod stops at the "-", so *end is not
    // zero and the result is NaN.
    if (!decimal || end == t.c_str() || *end) return std::nan("");
    return d;
}

std::string jsonText(const Value& v) {
    return v.dump(-1, ' ', false, Value::error_handler_t::replace);
}

double asNumber(const Value& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return textToNumber(v.get<std::string>());
    return std::nan("");
}

}  // namespace lurkpaw
