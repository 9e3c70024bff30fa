#pragma once

#include <string>
#include <vector>

#include "game/levels/Reaction.h"

namespace lurkpaw {

// A child that a level's or a clip's code reaches by its instance name. Every row of the level
// tables lists the children it binds: the asset check looks for each one in the drawing, and the
// bot learns from them what a cat is called.
struct Bind {
    std::string path;  // instance names from the row's drawing, dotted
    int frame = 1;     // the drawing's frame that shows it (counted from 1, as the drawing's)
    // Instead of a frame: the one on which the drawing dispatches this event.
    std::string fromEvent = "";
    // The same child stays through this frame (-1: the drawing's last), so that a handler
    // attached to it once holds; 0: only `frame` is asked for.
    int to = 0;
    bool cat = false;  // the cat itself: a tap on it finds the cat
    // Takes taps itself (a clip or a button): plain art passes a tap to the clip it is drawn in.
    bool tapped = false;
    // Events the code waits for from it, which its drawing dispatches (a clip played by a class
    // of its own says them from its code).
    std::vector<std::string> hears = {};
    std::vector<Bind> inside = {};  // what the code reaches within it, on its own timeline
};

// A row of a class that plays the one drawing of its id.
struct SceneRow {
    const char* id;
    std::vector<Bind> children = {};
    Reactions reactions = {};  // the props that answer a tap with a "not this"

    std::vector<Bind> binds() const { return children; }
};

}  // namespace lurkpaw
