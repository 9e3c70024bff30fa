#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// A basket: the right one takes two taps (the first shows the cat, the second ends the level);
// an empty one plays its empty animation again at every tap.
class Basket : public runtime::MovieClip {
public:
    explicit Basket(bool holdsCat);
    bool showHideKitty;
    void tapped();  // the empty animation (or nothing, for the cat's basket)
};

}  // namespace lurkpaw
