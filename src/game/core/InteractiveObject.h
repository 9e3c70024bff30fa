#pragma once

#include <functional>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// A hiding spot: frame 1 idle, frame 2 the empty animation (child iObj, "animComplete" at its
// end), frame 3 the cat animation (child iObj holding the button catBtn, maybe "reset").
// A tap plays the one or the other; going to the frame already shown changes nothing, so taps
// during an animation are harmless.
class InteractiveObject : public runtime::MovieClip {
public:
    explicit InteractiveObject(const runtime::Symbol& symbol);

    bool showCat = false;
    std::function<void()> catFoundCallBack;

    // The iObj of the frame on show (null on frame 1).
    runtime::MovieClip* iObj() const { return getChildByName<runtime::MovieClip>("iObj"); }
    // After this the spot reacts to nothing.
    void removeListeners();

    void handleInteractiveObject(runtime::Event&);
    void handleAnimComplete(runtime::Event&);
    void handleReset(runtime::Event&);
    void handleCatBtn(runtime::Event&);

private:
    void addEventListeners();
};

}  // namespace lurkpaw
