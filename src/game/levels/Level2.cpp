/*
 * Runs a three-tile code lock: the tiles start on random frames, each tap steps one tile on, and
 * the level ends shortly after they match kSolution. init() and onTile() share solved(), the first
 * to avoid a start on the answer, the second to detect the end.
 */
#include "game/levels/Level2.h"

#include "game/app/GameSingleton.h"
#include "game/core/RandomNumber.h"

namespace lurkpaw {

const SceneRow& Level2::row() {
    static const SceneRow r{
        .id = "Level2",
        .children = {{.path = "alpha1"}, {.path = "alpha2"}, {.path = "alpha3"}, {.path = "cat"}},
        .reactions = {.props = {{"note", Reaction::Kind::Sway, {"clue"}},
                                {"box", Reaction::Kind::Rattle, {}, {"alpha1", "alpha2", "alpha3"}}}}};
    return r;
}

Level2::Level2() : LevelScene(row().id) {
    GameSingleton::getInstance().trackPage("level" +
                                           std::to_string(GameSingleton::getInstance().currentLevel() - 1));
}

bool Level2::solved() const {
    for (int i = 0; i < 3; ++i)
        if (!m_tiles[i] || m_tiles[i]->currentFrame() != kSolution[i]) return false;
    return true;
}

void Level2::init() {
    for (int i = 0; i < 3; ++i) m_tiles[i] = child<runtime::MovieClip>("alpha" + std::to_string(i + 1));
    if (!m_tiles[0] || !m_tiles[1] || !m_tiles[2]) return;
    // Draw again when the tiles happen to land on 2, 3, 1, or the player would have to leave the
    // answer and come back to it.
    do {
        for (auto* t : m_tiles) t->gotoAndStop(RandomNumber::randomNumWithin(1, 4));
    } while (solved());
    for (auto* t : m_tiles) t->addEventListener(runtime::MouseEvent::CLICK, this, &Level2::onTile);
}

void Level2::onTile(runtime::Event& e) {
    auto* tile = dynamic_cast<runtime::MovieClip*>(e.currentTarget());
    if (!tile) return;
    // Steps 1, 2, 3, 4 and back to 1.
    tile->gotoAndStop(tile->currentFrame() >= 4 ? 1 : tile->currentFrame() + 1);
    if (!solved()) return;
    // Taps in the 600 ms wait must not change the code or schedule a second found().
    for (auto* t : m_tiles) t->removeEventListener(runtime::MouseEvent::CLICK, this, &Level2::onTile);
    // The lock opens on the cat, so the player sees what the code was for.
    if (auto* cat = child<runtime::MovieClip>("cat")) {
        cat->visible = true;
        cat->gotoAndPlay(1);
    }
    after(600, [this] { found(); });
}

}  // namespace lurkpaw
