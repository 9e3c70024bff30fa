#pragma once

#include <vector>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

struct LoopingCatClipDef {
    const char* symbol;
    std::vector<int> armedFrames;          // frames that arm the cat button (placed anew or not)
    std::vector<int> disarmedFrames = {};  // frames that stop listening to it
    int restartFrame = 0;                  // this frame disarms the cat and plays on from frame 1
};

// A looping clip whose cat button counts only from the frames that arm it to the frames that
// disarm it (or to the end of its keyframe span). A tap on it says "kittyFound".
class LoopingCatClip : public runtime::MovieClip {
public:
    explicit LoopingCatClip(const LoopingCatClipDef& def);
    static const std::vector<LoopingCatClipDef>& table();

private:
    void arm(bool on);
    void onCat(runtime::Event&);
};

}  // namespace lurkpaw
