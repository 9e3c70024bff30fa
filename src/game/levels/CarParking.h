#pragma once

#include <map>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// The cat hides behind one of five parked cars, picked anew at every visit.
class CarParking : public LevelScene {
public:
    CarParking();
    static const SceneRow& row();
    int ranNum = 0;
    bool carMove(const runtime::DisplayObject* car) const;

private:
    void init() override;
    void addEvents();
    void handleCarClick(runtime::Event& e);
    void handleAnimComplete(runtime::Event& e);
    void handleKitty(runtime::Event&);
    void removeListeners();

    runtime::MovieClip* m_kitty = nullptr;
    std::map<const runtime::DisplayObject*, bool> m_carMove;
};

}  // namespace lurkpaw
