#include "game/levels/clips/Basket.h"

namespace lurkpaw {

Basket::Basket(bool holdsCat) : MovieClip("Basket"), showHideKitty(holdsCat) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, [this] { play(); });
    addFrameScript(28, [this] { gotoAndStop(1); });
    addFrameScript(29, [this] { stop(); });
}

// Sent to "nothing" and stopped there, the frame's own script plays the animation on. A second
// tap while still on that very frame would leave the basket frozen there: play on instead.
void Basket::tapped() {
    int nothing = frameOfLabel("nothing");
    if (currentFrame() == nothing)
        play();
    else
        gotoAndStop("nothing");
}

}  // namespace lurkpaw
