#include "game/Game.h"

#include "runtime/Runtime.h"

namespace lurkpaw {

void registerGame(runtime::Library& library) {
    (void)library;
}

void startGame(runtime::Runtime& rt) {
    rt.stage().addChild(rt.library().create("Main"));
}

}  // namespace lurkpaw
