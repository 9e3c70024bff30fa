#pragma once

#include <string>
#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One grid scene: which item, how many, and where the grid starts.
struct GridDef {
    // Where the rows go: from y0 down, or for a single row centred, or just below one item's
    // height (plus 20 for the pyramids).
    enum class RowsAt { FromTop, Centred, BelowOne, BelowOnePlus20 };

    const char* id;
    const char* item;  // Basket, CatBreaking, Fengshui or Pyramid
    int rows, columns;
    double x0, y0 = 0;
    double gapX = 10, gapY = 10;  // between items
    RowsAt rowsAt = RowsAt::FromTop;
    double endDelayMs = 1000;  // figurines: the level ends this long after the cat's figurine breaks

    // The items are made by the scene, so the drawing binds nothing.
    std::vector<Bind> binds() const { return {}; }
};

// Look-alike containers laid out in a grid when the scene starts; one, drawn at random, holds
// the cat. One class serves all twelve scenes.
class GridScene : public LevelScene {
public:
    explicit GridScene(const GridDef& def);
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
