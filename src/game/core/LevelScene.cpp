/*
 * Ends a level once, setting its guard before the clearing and the dispatch so that a repeated
 * call during either does nothing.
 */
#include "game/core/LevelScene.h"

namespace lurkpaw {

void LevelScene::found() {
    if (m_found) return;
    m_found = true;
    removeDispObj();
    changeLevel();
}

void LevelScene::removeDispObj() {
    while (numChildren()) removeChildAt(0);
}

void LevelScene::changeLevel() {
    LevelEvent e(m_after);
    dispatchEvent(e);
}

}  // namespace lurkpaw
