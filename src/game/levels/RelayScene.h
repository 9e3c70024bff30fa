#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One scene whose clip `level` listens to its own buttons: what each of the clip's events makes
// the clip play next, and how the cat is caught.
struct RelayDef {
    struct PlayOn {
        const char* event;
        int frame = 0;           // play from this frame...
        const char* label = "";  // ...or from this label
    };
    const char* id;
    std::vector<PlayOn> playOn;
    // Armed by "kittyFound", a tap on it ends; empty: "kittyFound" ends.
    const char* catButton = "level.kittyBtn";
    Reactions reactions = {};  // the props that answer a tap with a "not this"

    std::vector<Bind> binds() const;
};

// The clip does the listening; the scene plays it on when it asks and ends when the cat is had.
class RelayScene : public LevelScene {
public:
    explicit RelayScene(const RelayDef& def);
    static const std::vector<RelayDef>& table();

private:
    void init() override;
    void onPlayOn(runtime::Event& e);
    void onFound(runtime::Event&);
    void onCat(runtime::Event&);
    void end();

    const RelayDef& m_def;
    runtime::MovieClip* m_clip = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
};

}  // namespace lurkpaw
