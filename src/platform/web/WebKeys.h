#pragma once

// Which of the browser's keys (KeyboardEvent.key) is which of the game's named keys.

#include <string>

#include "runtime/platform/KeyNames.h"

namespace platform {

// Escape and Backspace (as on the desktop) are "back", the arrows the focus ring's moves, Enter
// and Space "enter", M (either case) the sound. Null for any other key; F11 stays the browser's.
const runtime::NamedKey* webNamedKey(const std::string& key);

}  // namespace platform
