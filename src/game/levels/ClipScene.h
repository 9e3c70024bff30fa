#pragma once

#include <vector>

#include "game/core/LevelScene.h"

namespace lurkpaw {

struct ClipSceneDef {
    const char* id;
    const char* clip;  // the child that holds the whole trick
};

// The whole trick is in one clip, which says "kittyFound" when the cat has been tapped.
class ClipScene : public LevelScene {
public:
    explicit ClipScene(const ClipSceneDef& def);
    static const std::vector<ClipSceneDef>& table();

private:
    void init() override;
    void onFound(runtime::Event&);

    const ClipSceneDef& m_def;
    runtime::DisplayObject* m_clip = nullptr;
};

}  // namespace lurkpaw
