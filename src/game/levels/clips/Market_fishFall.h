#pragma once

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// Fish fall off the stall and uncover the cat; a tap on it tells "catFound".
class Market_fishFall : public runtime::MovieClip {
public:
    Market_fishFall();
    static const SceneRow& row();

private:
    void frame1();
    void handleCatClick(runtime::Event&);
};

}  // namespace lurkpaw
