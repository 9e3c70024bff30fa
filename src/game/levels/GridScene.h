#pragma once

#include <string>
#include <vector>

#include "game/core/LevelScene.h"

namespace runtime {
class Library;
}

namespace lurkpaw {

// A basket: the right one takes two taps (the first shows the cat, the second ends the level);
// an empty one plays its empty animation again at every tap.
class Basket : public runtime::MovieClip {
public:
    explicit Basket(bool holdsCat);
    bool showHideKitty;
    void tapped();  // the empty animation (or nothing, for the cat's basket)
};

// A breakable figurine (lucky cat, fengshui, pyramid: the same behaviour in three drawings).
class Figurine : public runtime::MovieClip {
public:
    Figurine(const std::string& symbol, bool holdsCat);
    bool breakKitty;
    bool playedAnim = false;
};

struct GridDef {
    const char* id;
    const char* item;  // Basket, CatBreaking, Fengshui or Pyramid
    int rows, cols;
    double x0, y0, gx, gy;
    enum class Y { Rows, Centred, BelowOne, BelowOnePlus20 } yRule = Y::Rows;
    double endDelayMs = 0;  // figurines: the level ends this long after the cat's figurine breaks
};

// Look-alike containers laid out in a grid when the scene starts; one, drawn at random, holds
// the cat. One class serves all twelve scenes.
class GridScene : public LevelScene {
public:
    explicit GridScene(const GridDef& def);
    static void registerAll(runtime::Library& library);
    static const std::vector<GridDef>& table();
    int drawn() const { return m_drawn; }

private:
    void init() override;
    void onBasket(runtime::Event& e);
    void onFigurine(runtime::Event& e);
    void endFigurines();
    void releaseAll();

    const GridDef& m_def;
    int m_counter = 0;
    int m_drawn = 0;
    runtime::TimerHandle m_endDelay;
    bool m_ending = false;
};

}  // namespace lurkpaw
