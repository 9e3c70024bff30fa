#pragma once

#include <string>
#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One stop of a tutorial: on reaching `frame` the scene stops and waits for one tap on
// `button` (once per scene), then plays on from `playFrom`, or finds the cat.
struct TutorialStop {
    int frame;  // of the scene's timeline, counted from 1 as the drawing counts them
    const char* button;
    enum class Then { PlayFrom, CatFound, ClipFindsCat } then;
    int playFrom = 0;
};

struct TutorialDef {
    const char* id;
    std::vector<TutorialStop> stops;

    std::vector<Bind> binds() const;
};

// The first levels teach the game: the drawing shows what to tap; the scene only stops and
// waits at the right frames.
class TutorialScene : public LevelScene {
public:
    explicit TutorialScene(const TutorialDef& def);
    static const std::vector<TutorialDef>& table();

private:
    void atStop();
    void onButton(runtime::Event& e);
    void onClipCatFound(runtime::Event& e);
    void onCatFound(runtime::Event&);

    const TutorialDef& m_def;
};

}  // namespace lurkpaw
