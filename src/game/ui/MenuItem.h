#pragma once

#include <string>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// An episode icon: frame 1 locked (takes no taps), frame 2 unlocked with a live button `btn`.
// A tap on it says "CustomClick", which the item answers with "MenuClick".
class MenuItem : public runtime::MovieClip {
public:
    explicit MenuItem(const runtime::Symbol& symbol);
    static inline const std::string MENU_CLICK = "MenuClick";

private:
    void frame2();
    void onBtn(runtime::Event&);
    void onCustomClick(runtime::Event&);
};

}  // namespace lurkpaw
