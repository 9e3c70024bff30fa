/*
 * Looks keys up by name in one fixed table, which the lookup, the full view and the message text
 * all read, so a new row reaches all three.
 */
#include "runtime/platform/KeyNames.h"

#include "runtime/events/Event.h"

namespace runtime {

namespace {
constexpr NamedKey kKeys[] = {
    {"back", KeyboardEvent::BACK, false},
    {"escape", KeyboardEvent::ESCAPE, false},
    {"phoneback", KeyboardEvent::PHONE_BACK, false},
    {"m", KeyboardEvent::M, false},
    {"f11", 0, true},
    {"left", KeyboardEvent::LEFT, true},
    {"right", KeyboardEvent::RIGHT, true},
    {"up", KeyboardEvent::UP, true},
    {"down", KeyboardEvent::DOWN, true},
    {"enter", KeyboardEvent::ENTER, true},
    {"pause", KeyboardEvent::PAUSE, false},
};
}  // namespace

std::span<const NamedKey> namedKeys() {
    return kKeys;
}

// The match is exact and case-sensitive; the result points into the static table, so it stays
// valid for the whole run.
const NamedKey* namedKey(std::string_view name) {
    for (const auto& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

std::string namedKeyList() {
    std::string out;
    const auto keys = namedKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Three names would read "a, b or c".
        if (i > 0) out += i + 1 == keys.size() ? " or " : ", ";
        out += keys[i].name;
    }
    return out;
}

}  // namespace runtime
