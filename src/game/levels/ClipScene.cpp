#include "game/levels/ClipScene.h"

namespace lurkpaw {

const std::vector<ClipSceneDef>& ClipScene::table() {
    static const std::vector<ClipSceneDef> defs = {
        {.id = "Level6", .clip = "level6"},
    };
    return defs;
}

ClipScene::ClipScene(const ClipSceneDef& def) : LevelScene(def.id), m_def(def) {}

void ClipScene::init() {
    m_clip = child(m_def.clip);
    if (m_clip) m_clip->addEventListener("kittyFound", this, &ClipScene::onFound);
}

void ClipScene::onFound(runtime::Event&) {
    m_clip->removeEventListener("kittyFound", this, &ClipScene::onFound);
    removeDispObj();
    changeLevel();
}

}  // namespace lurkpaw
