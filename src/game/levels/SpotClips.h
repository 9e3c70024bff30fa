#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The fish market's crow: it picks at the fish; a tap before it settles (frame 72) starts the
// picking again, a tap after sends it flying off ("crowFly"), uncovering the cat.
class Market_crowPickingfish : public runtime::MovieClip {
public:
    Market_crowPickingfish();

private:
    void frame1();
    void frame72();
    void handleCrowFirstClick(runtime::Event&);
    void handleCrowClick(runtime::Event&);
};

// Fish fall off the stall and uncover the cat; a tap on it tells "catFound".
class Market_fishFall : public runtime::MovieClip {
public:
    Market_fishFall();

private:
    void frame1();
    void handleCatClick(runtime::Event&);
};

}  // namespace lurkpaw
