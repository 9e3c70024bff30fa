#pragma once

#include <string>

#include "game/core/Scene.h"
#include "runtime/events/Event.h"

namespace lurkpaw {

// What finding a level's cat leads to.
enum class AfterCat {
    NextLevel,  // the next level, or the episode-complete screen after the episode's last one
    EndOfGame,  // the end screen: the last level of the last episode
};

// Dispatched on a level scene when its cat is found; whoever shows the scene moves the game on.
class LevelEvent : public runtime::Event {
public:
    explicit LevelEvent(AfterCat after) : Event(LEVEL_FOUND), after(after) {}
    AfterCat after;

    static inline const std::string LEVEL_FOUND = "LEVEL_FOUND";
};

// A level: a scene that ends with the found sequence.
class LevelScene : public Scene {
public:
    explicit LevelScene(const std::string& symbol, AfterCat after = AfterCat::NextLevel)
        : Scene(symbol), m_after(after) {}

protected:
    // The found sequence once the scene has released its own handlers: clears the display, then
    // says LEVEL_FOUND (the shell meows and moves on, replacing this scene before it returns).
    // Runs once; nothing of the scene may be touched afterwards.
    void found();

private:
    void removeDispObj();
    // The system's name for the last step; here it changes no level itself, it tells the shell.
    void changeLevel();

    AfterCat m_after;
    bool m_found = false;
};

}  // namespace lurkpaw
