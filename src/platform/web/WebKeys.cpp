/*
 * Maps a browser key string to the runtime's shared key entry in two steps: a fixed table gives
 * the game's own name for it, and runtime::namedKey looks that name up.
 */
#include "platform/web/WebKeys.h"

#include <map>

namespace platform {

const runtime::NamedKey* webNamedKey(const std::string& key) {
    // The lookup is exact and case-sensitive, so M typed with Shift or Caps Lock needs its own
    // row.
    static const std::map<std::string, const char*> names = {{"Escape", "escape"},
                                                             {"Backspace", "back"},
                                                             {"ArrowLeft", "left"},
                                                             {"ArrowRight", "right"},
                                                             {"ArrowUp", "up"},
                                                             {"ArrowDown", "down"},
                                                             {"Enter", "enter"},
                                                             {" ", "enter"},
                                                             {"m", "m"},
                                                             {"M", "m"}};
    auto it = names.find(key);
    return it == names.end() ? nullptr : runtime::namedKey(it->second);
}

}  // namespace platform
