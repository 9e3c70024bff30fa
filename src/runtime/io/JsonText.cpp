/*
 * Measures bracket depth in one pass with a counter and no recursion, so deep nesting costs no
 * stack.
 */
#include "runtime/io/JsonText.h"

#include <algorithm>

namespace runtime {

int jsonNesting(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With the limit at 32 the result is at most 33, however deep the text goes.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace runtime
