#pragma once

// The keys the game knows by name, for every back end: how a script writes them (`key back`),
// how a recording of the player writes them, and which key code of the runtime each one sends.
// A back end only says which of its device's keys and buttons is which name.

#include <span>
#include <string>
#include <string_view>

namespace runtime {

struct NamedKey {
    const char* name;
    // The KeyboardEvent code the runtime gets; 0 for "f11", which the back end answers itself
    // (full screen on or off; nothing headless).
    int code;
    // A held key acts again on every repeat (the focus ring's moves and tap); the others once a press.
    bool repeats;
};

// In the order the script's help lists them: back, phoneback, m, f11, left, right, up, down,
// enter, pause.
std::span<const NamedKey> namedKeys();
// Null for a name that is none of them.
const NamedKey* namedKey(std::string_view name);
// "back, m, ... or pause", for a message saying what is known.
std::string namedKeyList();

}  // namespace runtime
