#include "game/ui/TurnCard.h"

#include "runtime/events/Event.h"

namespace lurkpaw {

namespace {
// Every pointer event the stage's own listeners might act on (the tap charge, the marker).
const std::string* const kSwallowed[] = {&runtime::MouseEvent::MOUSE_DOWN, &runtime::MouseEvent::TOUCH_BEGIN,
                                         &runtime::MouseEvent::MOUSE_UP, &runtime::MouseEvent::CLICK};
}  // namespace

TurnCard::TurnCard() : Scene("TurnCard") {}

void TurnCard::init() {
    for (const std::string* type : kSwallowed) addEventListener(*type, this, &TurnCard::onPointer);
}

void TurnCard::removed() {
    for (const std::string* type : kSwallowed) removeEventListener(*type, this, &TurnCard::onPointer);
}

void TurnCard::onPointer(runtime::Event& e) {
    e.stopPropagation();
}

}  // namespace lurkpaw
