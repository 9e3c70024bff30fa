#pragma once

#include <vector>

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

struct LoopingCatClipDef {
    const char* id;                        // the library symbol it plays: a clip's id names no level
    std::vector<int> armedFrames;          // the frames that place the cat button anew, or arm it
    std::vector<int> disarmedFrames = {};  // the frames from which a tap on it no longer counts
    int restartFrame = 0;                  // this frame disarms the cat and plays on from frame 1

    std::vector<Bind> binds() const;
};

// A looping clip whose cat button is placed anew on some frames; each time it is, it is armed.
// Some clips disarm it again later in the loop. A tap on it while armed says "kittyFound".
class LoopingCatClip : public runtime::MovieClip {
public:
    explicit LoopingCatClip(const LoopingCatClipDef& def);
    static const std::vector<LoopingCatClipDef>& table();

private:
    void arm(bool on);
    void onCat(runtime::Event&);
};

}  // namespace lurkpaw
