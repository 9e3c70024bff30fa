#pragma once

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// Two pups hold up a parked car; once both have trotted off, the car can leave and shows the
// cat it was hiding.
class RoadSideParking : public LevelScene {
public:
    RoadSideParking();
    static const SceneRow& row();
    bool dog1 = false;
    bool dog2 = false;

private:
    void init() override;
    void listen(bool on);
    void onDog(runtime::Event& e);
    void onCar(runtime::Event&);
    void onKitty(runtime::Event&);

    runtime::MovieClip* m_dog1 = nullptr;
    runtime::MovieClip* m_dog2 = nullptr;
    runtime::MovieClip* m_car = nullptr;
    runtime::DisplayObject* m_kitty = nullptr;
};

}  // namespace lurkpaw
