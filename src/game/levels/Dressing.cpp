#include "game/levels/Dressing.h"

#include "runtime/library/Symbol.h"

namespace lurkpaw {

Dressing::Dressing(const runtime::Symbol& symbol) : MovieClip(&symbol) {
    stop();
    addEventListener(runtime::Event::ADDED_TO_STAGE, this, &Dressing::onAdded);
}

// The level's class is known once it is built, so the frame is chosen as it joins the display.
void Dressing::onAdded(runtime::Event& e) {
    if (e.target() != this) return;
    removeEventListener(runtime::Event::ADDED_TO_STAGE, this, &Dressing::onAdded);
    for (auto* p = parent(); p; p = p->parent())
        if (int frame = symbol()->frameOfLabel(p->className()); frame > 0) {
            gotoAndStop(frame);
            return;
        }
}

}  // namespace lurkpaw
