#pragma once

#include <vector>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

struct ObjectCatClipDef {
    const char* symbol;
    const char* object;  // the button that starts the animation
    int catFrame;        // the frame that shows the cat and arms kittyBtn
    int catUntil = 0;    // 0: the clip stops on the cat frame; else it plays on and, on this
                         // frame, the cat stops counting and the clip rests on frame 1 again
};

// A clip that rests on frame 1 until its object is tapped, then plays the animation that shows
// the cat; a tap on the cat (kittyBtn) says "kittyFound".
class ObjectCatClip : public runtime::MovieClip {
public:
    explicit ObjectCatClip(const ObjectCatClipDef& def);
    static const std::vector<ObjectCatClipDef>& table();

private:
    void frame1();
    void catFrame();
    void catGone();
    void onObject(runtime::Event&);
    void onCat(runtime::Event&);

    const ObjectCatClipDef& m_def;
};

}  // namespace lurkpaw
