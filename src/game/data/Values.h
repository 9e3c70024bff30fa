#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace lurkpaw {

using Value = nlohmann::json;

// A value as the game writes it in a console line: texts as they are, whole numbers without a
// fraction, NaN as "NaN", arrays joined with commas, objects as "[object Object]".
std::string valueText(const Value& v);
// A number as a JSON value: whole numbers stay whole ("51", not "51.0"); NaN stays NaN.
Value numberValue(double d);
// Text to a number as the game converts it: surrounding blanks ignored, empty text is 0,
// anything else that is not a decimal number is NaN.
double textToNumber(const std::string& text);
// A stored value read as a number (a number, or text holding one); NaN otherwise.
double asNumber(const Value& v);
// A number in a console line ("51", "0.7", "NaN").
std::string numberText(double d);
// The value as JSON text. Texts from data files may hold bytes that are not UTF-8 (pugixml lets
// them through); they become U+FFFD instead of an exception that would end the game.
std::string jsonText(const Value& v);

}  // namespace lurkpaw
