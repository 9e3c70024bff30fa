#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The end screen's drawn celebration: its buttons come alive on its last frame and report taps
// as "share", "menu", "restart" and "rate".
class EndScreenNew : public runtime::MovieClip {
public:
    EndScreenNew();

private:
    void lastFrame();
    void onButton(runtime::Event& e);
};

}  // namespace lurkpaw
