#pragma once

#include <vector>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

struct LoopingCatClipDef {
    const char* symbol;
    std::vector<int> armedFrames;  // the frames that place the cat button anew
};

// A looping clip whose cat button is placed anew on some frames; each time it is, it is armed.
// A tap on it says "kittyFound".
class LoopingCatClip : public runtime::MovieClip {
public:
    explicit LoopingCatClip(const LoopingCatClipDef& def);
    static const std::vector<LoopingCatClipDef>& table();

private:
    void arm();
    void onCat(runtime::Event&);
};

}  // namespace lurkpaw
