#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/levels/Bind.h"

namespace runtime {
class DisplayObject;
class Library;
}  // namespace runtime

namespace lurkpaw {

// One library name the level code binds a class to: a level id of "episodes.xml" (Backyard3,
// Level16) or a scripted clip that a level's drawing places (level_6_anim).
struct LevelClass {
    std::string id;
    const char* className;              // the class that plays it
    std::vector<std::string> drawings;  // the symbols it needs; bound only once all are drawn
    std::vector<Bind> binds;            // the children of the id's drawing that its code reaches
    std::function<std::shared_ptr<runtime::DisplayObject>()> make;
    bool level;  // a level scene; otherwise a scripted clip inside a level's drawing
    const Reactions* reactions = nullptr;  // its props that answer a tap with a "not this"
};

// Every level and scripted clip class of the game, table by table. A new scene family is a
// drawing plus rows in its class's table; this registry picks the rows up.
const std::vector<LevelClass>& levelClasses();

// The entry for a level id, or null when no class plays it.
const LevelClass* findLevelClass(const std::string& id);

bool isDrawn(const LevelClass& entry, const runtime::Library& library);

// What the cats of the tables are called (catBtn, kittyBtn, ...): the instance names of the
// children that a tap on finds the cat.
const std::set<std::string>& catNames();

// Binds every entry whose drawings are in the library; the others stay unbound (a level id with
// no class is skipped, with a console line, when the episodes are read).
void registerLevels(runtime::Library& library);

}  // namespace lurkpaw
