/*
 * Empties a scene of its children and passes the game on to the next level through the controller.
 */
#include "game/core/LevelScene.h"

#include "game/app/GameSingleton.h"

namespace lurkpaw {

void LevelScene::removeDispObj() {
    while (numChildren()) removeChildAt(0);
}

void LevelScene::changeLevel() {
    auto& game = GameSingleton::getInstance();
    game.meow();
    game.loadNextLevel();
}

}  // namespace lurkpaw
