#pragma once

#include "game/core/LevelScene.h"

namespace lurkpaw {

// What finding a puzzle's cat leads to.
enum class AfterCat {
    NextLevel,  // the next level, or the episode-complete screen after the episode's last one
    EndOfGame,  // the end screen: the last level of the last episode
};

// A level whose cat is behind a small puzzle driven by the scene's own timeline. The families
// (piece, rope, two answers, order) share the way out.
class CatPuzzle : public LevelScene {
public:
    CatPuzzle(const char* id, AfterCat after) : LevelScene(id), m_after(after) {}

protected:
    // The found sequence once the cat's own handler is released: clear, meow, then the next
    // level or the end of the game. Nothing of the scene may be touched afterwards.
    void found();

private:
    AfterCat m_after;
};

}  // namespace lurkpaw
