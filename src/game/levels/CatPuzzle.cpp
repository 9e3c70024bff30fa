/*
 * Clears a solved puzzle's scene, then either changes level or meows and opens the end screen.
 */
#include "game/levels/CatPuzzle.h"

#include "game/app/GameSingleton.h"

namespace lurkpaw {

void CatPuzzle::found() {
    removeDispObj();
    if (m_after == AfterCat::NextLevel) {
        changeLevel();
        return;
    }
    auto& game = GameSingleton::getInstance();
    game.meow();
    game.allEpisodeComplete(screens::EndScreen);
}

}  // namespace lurkpaw
