#pragma once

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// Roll the die until it shows the cat; the sixth roll always does.
class Level38 : public LevelScene {
public:
    Level38();
    static const SceneRow& row();
    int count = 0;  // rolls so far

private:
    void init() override;
    void onDiceBtn(runtime::Event&);
    void onAnimStart(runtime::Event&);
    void onAnimStop(runtime::Event&);
    void onNoKitty(runtime::Event&);
    void onKittyFound(runtime::Event&);
    void showFace(int face);
    void listenFaces(bool on);

    runtime::DisplayObject* m_diceBtn = nullptr;
    runtime::MovieClip* m_dice = nullptr;
    runtime::MovieClip* m_faces = nullptr;
};

}  // namespace lurkpaw
