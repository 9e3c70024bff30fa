#pragma once

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The fourth tutorial's fan: it blows and a sheet of paper falls away from the cat, whose button
// works from the start; a tap on it says "catFound".
class tut_FanSidePaperFall : public runtime::MovieClip {
public:
    tut_FanSidePaperFall();
    static const SceneRow& row();

private:
    void onCat(runtime::Event&);
};

}  // namespace lurkpaw
