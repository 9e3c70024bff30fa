#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One scene whose cat never keeps still: where it may go, and how.
struct MovingCatDef {
    enum class Motion {
        Glide,  // slides to each new place over moveMs, and on at once
        Jump,   // is put at each new place at once, and rests there moveMs
    };
    const char* id;
    const char* cat;  // the child that moves and takes the taps
    Motion motion;
    int xMin, xMax;  // each place is drawn from these ranges
    int yMin, yMax;
    double firstMs;  // before the first move; 0: at once
    double moveMs = 1000;

    std::vector<Bind> binds() const { return {{.path = cat, .cat = true}}; }
};

// The cat glides or jumps to random places without end; a tap on it, wherever it is, finds it.
class MovingCatScene : public LevelScene {
public:
    explicit MovingCatScene(const MovingCatDef& def);
    static const std::vector<MovingCatDef>& table();

private:
    void init() override;
    void move();
    void onCat(runtime::Event&);

    const MovingCatDef& m_def;
    runtime::DisplayObject* m_cat = nullptr;
    runtime::TimerHandle m_next;
};

}  // namespace lurkpaw
