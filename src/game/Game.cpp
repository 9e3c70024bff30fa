/*
 * Connects the game's classes to the runtime library and controls when the game starts and stops.
 * Registration stores factories under symbol names, so registerGame has to run before startGame,
 * which creates the root clip by its name. From then on the display tree grows from that clip, and
 * stopGame drops the two singletons that live outside it.
 */
#include "game/Game.h"

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/core/InteractiveObject.h"
#include "game/levels/Dressing.h"
#include "game/levels/LevelRegistry.h"
#include "game/minigame/CatNDogRain.h"
#include "game/screens/AboutScreen.h"
#include "game/screens/EndScreen.h"
#include "game/screens/EndScreenNew.h"
#include "game/screens/EpisodeComplete.h"
#include "game/screens/EpisodeContinue.h"
#include "game/screens/GameOver.h"
#include "game/screens/GamePause.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/Intro.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/StoreScreen.h"
#include "game/screens/TARNLoader.h"
#include "game/ui/CustomButton.h"
#include "game/ui/HorizontalFullscreenMenu.h"
#include "game/ui/MenuItem.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SoundButton.h"
#include "game/ui/TurnCard.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
// For classes built without arguments. The factory runs at each creation, so every request for the
// name gives a new instance.
template <class T>
void bind(runtime::Library& lib, const std::string& name) {
    lib.bindClass(name, [] { return runtime::make<T>(); });
}

// Drawn symbols that name the class as their base (base="InteractiveObject").
template <class T>
void bindBase(runtime::Library& lib, const std::string& name) {
    // The factory receives the drawn symbol, so T needs a constructor that takes one; a single
    // class can then serve many differently drawn symbols.
    lib.bindBaseClass(name, [](const runtime::Symbol& s) { return runtime::make<T>(s); });
}
}  // namespace

void registerGame(runtime::Library& library) {
    bind<Main>(library, "Main");
    bind<TARNLoader>(library, "TARNLoader");
    bind<HomeScreen>(library, "HomeScreen");
    bind<Intro>(library, "Intro");
    bind<MenuScreen>(library, "MenuScreen");
    bind<HorizontalFullscreenMenu>(library, "HorizontalFullscreenMenu");
    bind<GamePause>(library, "GamePause");
    bind<GameOver>(library, "GameOver");
    bind<StoreScreen>(library, "StoreScreen");
    bind<EpisodeComplete>(library, "EpisodeComplete");
    bind<EndScreen>(library, "EndScreen");
    bind<EndScreenNew>(library, "EndScreenNew");
    bind<CatNDogRain>(library, "CatNDogRain");
    bind<AboutScreen>(library, "AboutScreen");
    bind<TurnCard>(library, "TurnCard");

    // These names are looked up as bases, so a symbol without a class of its own still gets the
    // behaviour of the base it names.
    bindBase<InteractiveObject>(library, "InteractiveObject");
    bindBase<CustomButton>(library, "CustomButton");
    bindBase<MenuItem>(library, "MenuItem");
    bindBase<EpisodeContinue>(library, "EpisodeContinue");
    bindBase<SoundButton>(library, "SoundButton");
    bindBase<Dressing>(library, "Dressing");

    registerLevels(library);
}

void startGame(runtime::Runtime& rt) {
    // Set up before Main exists, so the watch is already in place for whatever Main does while it
    // is being created and placed.
    SaveNotice::watch(rt);
    rt.stage().addChild(rt.library().create("Main"));
}

void stopGame() {
    GameSingleton::release();
    DebugSingleton::resetForTests();
}

}  // namespace lurkpaw
