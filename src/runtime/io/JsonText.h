#pragma once

#include <string>

namespace runtime {

// Stored JSON is nested a few levels deep. Text nested far deeper (a damaged or hostile file)
// parses, but writing it back recurses once a level and overflows the stack: it is refused at read.
inline constexpr int kMaxJsonNesting = 32;

// How deeply the text nests arrays and objects, counted without parsing it (strings and their
// escapes skipped), stopping once past `limit`.
int jsonNesting(const std::string& text, int limit = kMaxJsonNesting);
inline bool jsonTooDeep(const std::string& text) {
    return jsonNesting(text) > kMaxJsonNesting;
}

}  // namespace runtime
