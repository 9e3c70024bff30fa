#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// The doorbell: a ring opens the door on the cat, and the door shuts again after a random
// moment. The cat counts only while the door is open.
class Level9 : public LevelScene {
public:
    Level9();
    static const SceneRow& row();

private:
    void init() override;
    void onRing(runtime::Event&);
    void onOpen(runtime::Event&);
    void shut();
    void onCat(runtime::Event&);

    runtime::DisplayObject* m_ring = nullptr;
    runtime::MovieClip* m_door = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
    // Every opening shuts the door of its own accord, so rings while open leave several pending.
    std::vector<runtime::TimerHandle> m_closing;
};

}  // namespace lurkpaw
