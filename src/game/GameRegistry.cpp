/*
 * Ties names in the drawing library to the C++ classes behind them, then starts and ends the game
 * through that table. registerGame fills the library with factories keyed by name, and startGame
 * asks it for "Main" and puts the result on the stage, so registration has to come first. stopGame
 * drops the two process-wide objects, the controller and the debug hub.
 */
#include "game/Game.h"

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/core/InteractiveObject.h"
#include "game/levels/CarParking.h"
#include "game/levels/GridScene.h"
#include "game/levels/HidingSpotScene.h"
#include "game/levels/SpotClips.h"
#include "game/levels/TrickScenes.h"
#include "game/levels/TutorialScene.h"
#include "game/levels/WardrobeWithSteps.h"
#include "game/minigame/CatNDogRain.h"
#include "game/screens/EpisodeComplete.h"
#include "game/screens/GamePause.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/MenuScreen.h"
#include "game/screens/TARNLoader.h"
#include "game/services/Services.h"
#include "game/ui/CustomButton.h"
#include "game/ui/HorizontalFullscreenMenu.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
// The factory captures nothing and builds a new T on each call, so T needs a constructor without
// arguments.
template <class T>
void bind(runtime::Library& lib, const std::string& name) {
    lib.bindClass(name, [] { return runtime::make<T>(); });
}

// A scene or clip class exists for the game only once its drawing does.
template <class T>
void bindDrawn(runtime::Library& lib, const std::string& name) {
    // The drawing is looked up at registration, so the library's symbols have to be loaded before
    // registerGame runs; a name without one is skipped.
    if (lib.symbol(name)) bind<T>(lib, name);
}
}  // namespace

void registerGame(runtime::Library& library) {
    bind<Main>(library, "Main");
    bind<TARNLoader>(library, "TARNLoader");
    bind<HomeScreen>(library, "HomeScreen");
    bind<Intro>(library, "Intro");

    // Base-class factories receive the symbol and pass it to the constructor, so one class can
    // serve many drawings.
    library.bindBaseClass("InteractiveObject",
                          [](const runtime::Symbol& s) { return runtime::make<InteractiveObject>(s); });
    library.bindBaseClass("CustomButton",
                          [](const runtime::Symbol& s) { return runtime::make<CustomButton>(s); });
    library.bindBaseClass("MenuItem", [](const runtime::Symbol& s) { return runtime::make<MenuItem>(s); });
    library.bindBaseClass("EpisodeContinue",
                          [](const runtime::Symbol& s) { return runtime::make<EpisodeContinue>(s); });
    bind<MenuScreen>(library, "MenuScreen");
    bind<HorizontalFullscreenMenu>(library, "HorizontalFullscreenMenu");
    bind<GamePause>(library, "GamePause");
    bind<GameOver>(library, "GameOver");
    bind<EpisodeComplete>(library, "EpisodeComplete");
    bind<EndScreen>(library, "EndScreen");
    bind<EndScreenNew>(library, "EndScreenNew");
    bind<CatNDogRain>(library, "CatNDogRain");

    HidingSpotScene::registerMembers(library);
    TutorialScene::registerAll(library);
    GridScene::registerAll(library);
    registerTrickScenes(library);
    bindDrawn<CarParking>(library, "CarParking");
    bindDrawn<Market_crowPickingfish>(library, "Market_crowPickingfish");
    bindDrawn<Market_fishFall>(library, "Market_fishFall");
    bindDrawn<WardrobeWithSteps>(library, "LEVEL_BEDROOM_01_WARDROBE_WITH_CAT_SET_2");
}

void startGame(runtime::Runtime& rt) {
    rt.stage().addChild(rt.library().create("Main"));
}

void stopGame() {
    GameSingleton::release();
    // Comes second because a Debug::show during the controller's release would create the hub
    // again.
    DebugSingleton::resetForTests();
}

}  // namespace lurkpaw
