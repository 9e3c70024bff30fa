#pragma once

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The fish market's crow: it picks at the fish; a tap before it settles (frame 72) starts the
// picking again, a tap after sends it flying off ("crowFly"), uncovering the cat.
class Market_crowPickingfish : public runtime::MovieClip {
public:
    Market_crowPickingfish();
    static const SceneRow& row();

private:
    void frame1();
    void frame72();
    void handleCrowFirstClick(runtime::Event&);
    void handleCrowClick(runtime::Event&);
};

}  // namespace lurkpaw
