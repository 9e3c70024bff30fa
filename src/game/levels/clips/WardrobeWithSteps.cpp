#include "game/levels/clips/WardrobeWithSteps.h"

namespace lurkpaw {

const SceneRow& WardrobeWithSteps::row() {
    static const SceneRow r{.id = SYMBOL, .children = {}};
    return r;
}

WardrobeWithSteps::WardrobeWithSteps() : MovieClip(row().id) {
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
