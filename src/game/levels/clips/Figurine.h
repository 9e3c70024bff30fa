#pragma once

#include <string>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// A breakable figurine (lucky cat, fengshui, pyramid: the same behaviour in three drawings).
class Figurine : public runtime::MovieClip {
public:
    Figurine(const std::string& symbol, bool holdsCat);
    bool breakKitty;
    bool playedAnim = false;
};

}  // namespace lurkpaw
