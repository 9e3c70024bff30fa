#pragma once

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// A dark attic: open the window, turn the mirror into the sunbeam, and the reflected light shows
// the cat in its corner.
class Level34 : public LevelScene {
public:
    Level34();
    static const SceneRow& row();

private:
    void init() override;
    void onWindow(runtime::Event&);
    void onActivateMirror(runtime::Event&);
    void onMirror(runtime::Event&);
    void onKittyFound(runtime::Event&);
    void onKitty(runtime::Event&);

    runtime::DisplayObject* m_window = nullptr;
    runtime::DisplayObject* m_mirror = nullptr;
    runtime::DisplayObject* m_kitty = nullptr;
    runtime::MovieClip* m_level = nullptr;
};

}  // namespace lurkpaw
