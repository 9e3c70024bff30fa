/*
 * Lays out a grid of look-alike clips from one GridDef row, gives the cat to one of them by a
 * random draw, and ends the level once the player has found it. init() makes the clips and hooks
 * each to one of two click handlers: the cat's basket needs a second tap, while the cat's figurine
 * breaks at once and a timer ends the level. Both ways drop the click listeners before found().
 */
#include "game/levels/GridScene.h"

#include "game/core/RandomNumber.h"
#include "game/levels/clips/Basket.h"
#include "game/levels/clips/Figurine.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
using RowsAt = GridDef::RowsAt;
}

const std::vector<GridDef>& GridScene::table() {
    static const std::vector<GridDef> defs = {
        // Baskets: the right one ends the level on its second tap, with no delay.
        {.id = "Level5",
         .item = "Basket",
         .rows = 3,
         .columns = 4,
         .x0 = 58,
         .y0 = 62,
         .gapX = 45,
         .gapY = 53},
        {.id = "Level11",
         .item = "Basket",
         .rows = 1,
         .columns = 3,
         .x0 = 160,
         .gapX = 45,
         .rowsAt = RowsAt::Centred},
        {.id = "Level12",
         .item = "Basket",
         .rows = 2,
         .columns = 3,
         .x0 = 150,
         .y0 = 120,
         .gapX = 45,
         .gapY = 53},
        {.id = "Level18", .item = "CatBreaking", .rows = 3, .columns = 5, .x0 = 70, .endDelayMs = 2500},
        {.id = "Level35",
         .item = "CatBreaking",
         .rows = 1,
         .columns = 5,
         .x0 = 70,
         .rowsAt = RowsAt::BelowOne,
         .endDelayMs = 2500},
        {.id = "Level36",
         .item = "CatBreaking",
         .rows = 2,
         .columns = 5,
         .x0 = 70,
         .y0 = 70,
         .endDelayMs = 2500},
        {.id = "Level47", .item = "Fengshui", .rows = 2, .columns = 5, .x0 = 170, .y0 = 150},
        {.id = "Level48", .item = "Fengshui", .rows = 3, .columns = 6, .x0 = 120, .y0 = 100},
        {.id = "Level49", .item = "Fengshui", .rows = 1, .columns = 6, .x0 = 120, .rowsAt = RowsAt::BelowOne},
        {.id = "Level55", .item = "Pyramid", .rows = 3, .columns = 5, .x0 = 50, .y0 = 50},
        {.id = "Level56", .item = "Pyramid", .rows = 2, .columns = 4, .x0 = 100, .y0 = 100},
        {.id = "Level57",
         .item = "Pyramid",
         .rows = 1,
         .columns = 4,
         .x0 = 100,
         .rowsAt = RowsAt::BelowOnePlus20},
    };
    return defs;
}

// The scene keeps a reference, not a copy, so def must outlive it; the rows in table() are static
// and do.
GridScene::GridScene(const GridDef& def) : LevelScene(def.id), m_def(def) {}

void GridScene::init() {
    bool baskets = std::string(m_def.item) == "Basket";
    // Items are numbered from 1, left to right and then down. In Level5, with 4 columns, a draw of
    // 7 is r = 1, c = 2, since 1 * 4 + 2 + 1 = 7.
    m_drawn = RandomNumber::randomNumWithin(1, m_def.rows * m_def.columns);
    for (int r = 0; r < m_def.rows; ++r) {
        for (int c = 0; c < m_def.columns; ++c) {
            ++m_counter;
            bool cat = m_counter == m_drawn;
            std::shared_ptr<runtime::MovieClip> item;
            if (baskets)
                item = runtime::make<Basket>(cat);
            else
                item = runtime::make<Figurine>(m_def.item, cat);
            double w = item->width(), h = item->height();
            // The step is the item's own width plus the gap: with a width of 100, column 2 of
            // Level5 starts at 58 + (100 + 45) * 2 = 348.
            item->x = m_def.x0 + (w + m_def.gapX) * c;
            switch (m_def.rowsAt) {
                case RowsAt::FromTop:
                    item->y = m_def.y0 + (h + m_def.gapY) * r;
                    break;
                // This case and the two below ignore r and y0, so a def with more than one row
                // would stack the rows on one another.
                case RowsAt::Centred:
                    item->y = (height() - h) * 0.5;
                    break;
                case RowsAt::BelowOne:
                    item->y = h + 10;
                    break;
                case RowsAt::BelowOnePlus20:
                    item->y = 20 + h + 10;
                    break;
            }
            if (baskets)
                item->addEventListener(runtime::MouseEvent::CLICK, this, &GridScene::onBasket);
            else
                item->addEventListener(runtime::MouseEvent::CLICK, this, &GridScene::onFigurine);
            addChild(item);
        }
    }
}

void GridScene::releaseAll() {
    for (auto& c : children()) {
        // An item has just one of these two listeners, so this relies on the removal of an absent
        // one doing no harm.
        c->removeEventListener(runtime::MouseEvent::CLICK, this, &GridScene::onBasket);
        c->removeEventListener(runtime::MouseEvent::CLICK, this, &GridScene::onFigurine);
    }
}

void GridScene::onBasket(runtime::Event& e) {
    auto* basket = dynamic_cast<Basket*>(e.currentTarget());
    if (!basket) return;
    if (!basket->showHideKitty) {
        basket->tapped();
        return;
    }
    // The first tap shows the cat and stops there; the next finds the clip already on that frame
    // and goes on to end the level.
    if (basket->currentFrame() != basket->frameOfLabel("kitty")) {
        basket->gotoAndStop("kitty");
        return;
    }
    releaseAll();
    found();
}

void GridScene::onFigurine(runtime::Event& e) {
    auto* fig = dynamic_cast<Figurine*>(e.currentTarget());
    if (!fig) return;
    if (fig->breakKitty) {
        // Further taps on the cat during the delay would start more timers and call found() again.
        if (m_ending) return;
        m_ending = true;
        fig->gotoAndStop(3);
        // The intact figurines break along with the cat's. Marking them as played makes a tap on
        // them during the delay do nothing.
        for (auto& c : children())
            if (auto* other = dynamic_cast<Figurine*>(c.get());
                other && !other->playedAnim && !other->breakKitty) {
                other->gotoAndStop(2);
                other->playedAnim = true;
            }
        m_endDelay = after(m_def.endDelayMs, [this] { endFigurines(); });
        return;
    }
    if (fig->playedAnim) return;
    fig->gotoAndStop(2);
    fig->playedAnim = true;
}

void GridScene::endFigurines() {
    releaseAll();
    m_endDelay.cancel();
    found();
}

}  // namespace lurkpaw
