#include "game/Game.h"

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/TARNLoader.h"
#include "game/services/Services.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
template <class T>
void bind(runtime::Library& lib, const std::string& name) {
    lib.bindClass(name, [] { return runtime::make<T>(); });
}
}  // namespace

void registerGame(runtime::Library& library) {
    bind<Main>(library, "Main");
    bind<TARNLoader>(library, "TARNLoader");
    bind<HomeScreen>(library, "HomeScreen");
    bind<Intro>(library, "Intro");
}

void startGame(runtime::Runtime& rt) {
    rt.stage().addChild(rt.library().create("Main"));
}

void stopGame() {
    GameSingleton::release();
    DebugSingleton::resetForTests();
}

}  // namespace lurkpaw
