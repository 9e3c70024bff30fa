#pragma once

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// Three tiles to set to a code; the solution is drawn in the scene as a clue.
class Level2 : public LevelScene {
public:
    Level2();
    static const SceneRow& row();
    static constexpr int kSolution[3] = {2, 3, 1};
    bool solved() const;

private:
    void init() override;
    void onTile(runtime::Event& e);
    runtime::MovieClip* m_tiles[3] = {nullptr, nullptr, nullptr};
};

}  // namespace lurkpaw
