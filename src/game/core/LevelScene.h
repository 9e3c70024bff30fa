#pragma once

#include <string>

#include "game/core/Scene.h"

namespace lurkpaw {

// A level: a scene that ends with the found sequence.
class LevelScene : public Scene {
public:
    explicit LevelScene(const std::string& symbol) : Scene(symbol) {}

protected:
    void removeDispObj();
    // meow(), then the next level. Nothing of the scene may be touched afterwards.
    void changeLevel();
};

}  // namespace lurkpaw
