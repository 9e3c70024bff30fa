#include "game/levels/GridScene.h"

#include "game/app/RandomNumber.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
using Y = GridDef::Y;
}

Basket::Basket(bool holdsCat) : MovieClip("Basket"), showHideKitty(holdsCat) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, [this] { play(); });
    addFrameScript(28, [this] { gotoAndStop(1); });
    addFrameScript(29, [this] { stop(); });
}

// Sent to "nothing" and stopped there, the frame's own script plays the animation on. A second
// tap while still on that very frame would leave the basket frozen there: play on instead.
void Basket::tapped() {
    int nothing = frameOfLabel("nothing");
    if (currentFrame() == nothing)
        play();
    else
        gotoAndStop("nothing");
}

Figurine::Figurine(const std::string& symbol, bool holdsCat) : MovieClip(symbol), breakKitty(holdsCat) {
    for (int f = 1; f <= 3; ++f) addFrameScript(f, [this] { stop(); });
}

const std::vector<GridDef>& GridScene::table() {
    static const std::vector<GridDef> defs = {
        {"Level5", "Basket", 3, 4, 58, 62, 45, 53},
        {"Level11", "Basket", 1, 3, 160, 0, 45, 0, Y::Centred},
        {"Level12", "Basket", 2, 3, 150, 120, 45, 53},
        {"Level18", "CatBreaking", 3, 5, 70, 0, 10, 10, Y::Rows, 2500},
        {"Level35", "CatBreaking", 1, 5, 70, 0, 10, 0, Y::BelowOne, 2500},
        {"Level36", "CatBreaking", 2, 5, 70, 70, 10, 10, Y::Rows, 2500},
        {"Level47", "Fengshui", 2, 5, 170, 150, 10, 10, Y::Rows, 1000},
        {"Level48", "Fengshui", 3, 6, 120, 100, 10, 10, Y::Rows, 1000},
        {"Level49", "Fengshui", 1, 6, 120, 0, 10, 0, Y::BelowOne, 1000},
        {"Level55", "Pyramid", 3, 5, 50, 50, 10, 10, Y::Rows, 1000},
        {"Level56", "Pyramid", 2, 4, 100, 100, 10, 10, Y::Rows, 1000},
        {"Level57", "Pyramid", 1, 4, 100, 0, 10, 0, Y::BelowOnePlus20, 1000},
    };
    return defs;
}

void GridScene::registerAll(runtime::Library& library) {
    for (auto& def : table()) {
        if (!library.symbol(def.id) || !library.symbol(def.item)) continue;
        const GridDef* d = &def;
        library.bindClass(def.id, [d] { return runtime::make<GridScene>(*d); });
    }
}

GridScene::GridScene(const GridDef& def) : LevelScene(def.id), m_def(def) {}

void GridScene::init() {
    bool baskets = std::string(m_def.item) == "Basket";
    m_drawn = RandomNumber::randomNumWithin(1, m_def.rows * m_def.cols);
    for (int r = 0; r < m_def.rows; ++r) {
        for (int c = 0; c < m_def.cols; ++c) {
            ++m_counter;
            bool cat = m_counter == m_drawn;
            std::shared_ptr<runtime::MovieClip> item;
            if (baskets)
                item = runtime::make<Basket>(cat);
            else
                item = runtime::make<Figurine>(m_def.item, cat);
            double w = item->width(), h = item->height();
            item->x = m_def.x0 + (w + m_def.gx) * c;
            switch (m_def.yRule) {
                case Y::Rows:
                    item->y = m_def.y0 + (h + m_def.gy) * r;
                    break;
                case Y::Centred:
                    item->y = (height() - h) * 0.5;
                    break;
                case Y::BelowOne:
                    item->y = h + 10;
                    break;
                case Y::BelowOnePlus20:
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
    if (basket->currentFrame() != basket->frameOfLabel("kitty")) {
        basket->gotoAndStop("kitty");
        return;
    }
    releaseAll();
    removeDispObj();
    changeLevel();
}

void GridScene::onFigurine(runtime::Event& e) {
    auto* fig = dynamic_cast<Figurine*>(e.currentTarget());
    if (!fig) return;
    if (fig->breakKitty) {
        if (m_ending) return;
        m_ending = true;
        fig->gotoAndStop(3);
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
    removeDispObj();
    changeLevel();
}

}  // namespace lurkpaw
