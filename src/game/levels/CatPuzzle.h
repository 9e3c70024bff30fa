#pragma once

#include "game/core/LevelScene.h"

namespace lurkpaw {

// A level whose cat is behind a small puzzle driven by the scene's own timeline. The families
// (piece, rope, two answers, order) share the way out.
class CatPuzzle : public LevelScene {
public:
    CatPuzzle(const char* id, AfterCat after) : LevelScene(id, after) {}
};

}  // namespace lurkpaw
