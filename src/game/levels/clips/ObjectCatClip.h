#pragma once

#include <vector>

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

struct ObjectCatClipDef {
    const char* id;      // the library symbol it plays: a clip's id names no level
    const char* object;  // the button that starts the animation
    int catFrame;        // the frame that shows the cat and arms kittyBtn
    int catUntil = 0;    // 0: the clip stops on the cat frame; else it plays on and, on this
                         // frame, the cat stops counting and the clip rests on frame 1 again

    std::vector<Bind> binds() const {
        return {{.path = object},
                {.path = "kittyBtn", .frame = catFrame, .to = catUntil ? catUntil - 1 : 0, .cat = true}};
    }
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
