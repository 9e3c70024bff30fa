#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// "Turn your phone": the shell lays it over everything while the device is held upright, since
// the game is drawn for landscape. It takes every tap, so none reaches the game or is charged,
// and the shell holds the game's time still under it.
class TurnCard : public Scene {
public:
    TurnCard();

private:
    void init() override;
    void removed() override;
    void onPointer(runtime::Event& e);
};

}  // namespace lurkpaw
