#include "game/levels/clips/WardrobeWithSteps.h"

namespace lurkpaw {

WardrobeWithSteps::WardrobeWithSteps() : MovieClip(SYMBOL) {
    addFrameScript(18, &WardrobeWithSteps::frame18);
    addFrameScript(76, [this] { stop(); });
}

// Attached only here, so taps before frame 18 (the one that opened the spot included) do nothing.
void WardrobeWithSteps::frame18() {
    stop();
    addEventListener(runtime::MouseEvent::CLICK, this, &WardrobeWithSteps::clothesHandler);
}

void WardrobeWithSteps::clothesHandler(runtime::Event&) {
    removeEventListener(runtime::MouseEvent::CLICK, this, &WardrobeWithSteps::clothesHandler);
    play();
}

}  // namespace lurkpaw
