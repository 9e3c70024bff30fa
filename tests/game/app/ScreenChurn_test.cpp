#include <memory>
#include <string>
#include <vector>

#include "game/app/GameSingleton.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::ScreenKind;

// A hundred screen changes through every kind of screen the game has: replaced screens are
// freed at once (they leave nothing behind on the controller), and the run ends without a leak
// (the sanitizer build checks the latter at exit).
class ScreenChurnTest : public testsupport::GameFixture {};

TEST_F(ScreenChurnTest, AHundredScreenChangesFreeWhatTheyReplace) {
    boot();
    advance(5100);
    auto& game = this->game();
    game.startFromEpisode(0);
    // Every screen must go when it is replaced, those that listen to the controller (home, game
    // over, the store) too: a script's `level` from the home screen kept every one (23 KB a time).
    const std::vector<std::string> kinds = {
        "MenuScreen", "Backyard1",   "Level35",         "Level7",      "Level2",           "CarParking",
        "HomeScreen", "Tutorial_04", "EpisodeComplete", "CatNDogRain", "FishMarketLevel5", "GameOver",
        "Level6",     "StoreScreen", "EndScreen",       "GamePause",   "TARNLoader"};
    std::vector<std::weak_ptr<runtime::DisplayObject>> replaced;
    for (int i = 0; i < 100; ++i) {
        const std::string& name = kinds[i % kinds.size()];
        if (!rt().library().knows(name)) continue;
        game.changeScreenTo(ScreenKind::of(name));
        if (auto* s = screen())
            replaced.push_back(std::static_pointer_cast<runtime::DisplayObject>(s->shared_from_this()));
        advance(300);
        // Some taps, so handlers, timers and tweens are running when the screen goes.
        tap(400, 240);
        tap(120, 300);
        advance(100);
    }
    game.changeScreenTo(ScreenKind::of("MenuScreen"));
    advance(100);
    int alive = 0;
    for (auto& w : replaced) alive += !w.expired();
    EXPECT_EQ(alive, 0) << "replaced screens still held by something";
}

}  // namespace
