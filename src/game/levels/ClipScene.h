#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One scene whose trick is all in its drawing. It ends either when its clip says "kittyFound"
// or on the first tap on its cat part.
struct ClipSceneDef {
    const char* id;
    const char* clip = "level";            // the child that holds the whole trick and says "kittyFound"
    const char* catPart = "";              // or: the part (path) whose first tap finds the cat
    const char* catPlaces = "";            // a clip with one place of the cat per frame; the scene picks one
    bool beginsPlay = false;               // the scene itself turns tap charging on when it is made
    std::vector<const char*> others = {};  // named clips of the drawing that the scene never addresses
    Reactions reactions = {};              // the props that answer a tap with a "not this"

    std::vector<Bind> binds() const;
};

// The whole trick is in the scene's drawing: the scene only waits for the cat to be found.
class ClipScene : public LevelScene {
public:
    explicit ClipScene(const ClipSceneDef& def);
    static const std::vector<ClipSceneDef>& table();

private:
    void init() override;
    void onFound(runtime::Event&);

    const ClipSceneDef& m_def;
    runtime::DisplayObject* m_clip = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
};

}  // namespace lurkpaw
