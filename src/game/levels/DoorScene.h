#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One row of look-alike doors or mirrors placed in a scene's drawing as prefix1, prefix2, ...
struct DoorDef {
    const char* id;
    const char* prefix = "d_";  // container i is named prefix + i ("mirror_3")
    int placed;                 // containers in the drawing
    int taking;                 // prefix1 to prefix<taking> take taps; the rest never do
    int drawnUpTo;              // the cat's number is drawn from 1 to this; 0: no draw, always the first
    int catFrame = 3;           // what the cat's container shows when tapped (an empty one shows 2)
    bool breakOthers = false;   // once the cat is found the untapped ones show frame 2 (mirrors)
    Reactions reactions = {};   // the props that answer a tap with a "not this"

    std::vector<Bind> binds() const {
        std::vector<Bind> out;
        for (int i = 1; i <= placed; ++i) out.push_back({.path = prefix + std::to_string(i)});
        return out;
    }
};

// The cat is behind one of a row of doors or mirrors. Each opens once on a tap, empty or with
// the cat; opening the cat's one ends the level a second later. One class serves all five.
class DoorScene : public LevelScene {
public:
    explicit DoorScene(const DoorDef& def);
    static const std::vector<DoorDef>& table();
    // The number of the container that holds the cat.
    int drawn() const { return m_drawn; }

    static constexpr double kEndDelayMs = 1000;

private:
    void init() override;
    void onContainer(runtime::Event& e);
    void end();

    const DoorDef& m_def;
    std::vector<runtime::MovieClip*> m_containers;  // index i - 1 for container i
    std::vector<bool> m_tapped;                     // a mirror's boolVal: tapped empty
    int m_drawn = 1;
    runtime::TimerHandle m_endDelay;
};

}  // namespace lurkpaw
