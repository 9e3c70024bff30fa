/*
 * Draws a button and answers its hit tests from state sprites filled once from the symbol's
 * placements. The sprites are not made its children: the button renders and tests them directly
 * with its own matrix, and asks the Stage whether it is pressed.
 */
#include "runtime/display/SimpleButton.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"

namespace runtime {

SimpleButton::SimpleButton(const Symbol* symbol)
    : m_up(make<Sprite>()), m_over(make<Sprite>()), m_down(make<Sprite>()), m_hit(make<Sprite>()) {
    setClassName(symbol ? symbol->name : "SimpleButton");
    if (!symbol) return;
    auto makeOne = [](const Placement& p) { return MovieClip::makePlaced(p, 1); };
    for (auto& p : symbol->placements) {
        // A placement used in several states gets a fresh copy for each, since a child has one
        // parent.
        if (p.states & kUp) m_up->addChild(makeOne(p));
        if (p.states & kOver) m_over->addChild(makeOne(p));
        if (p.states & kDown) m_down->addChild(makeOne(p));
        if (p.states & kHit) {
            m_hit->addChild(makeOne(p));
            m_hasHit = true;
        }
    }
}

bool SimpleButton::showsDown() const {
    Stage* s = stage();
    if (!s || !enabled || !s->pointerPressed() || s->pressedTarget() != this) return false;
    return s->pointerTarget() == this;
}

Rect SimpleButton::contentBounds() const {
    return m_up->contentBounds();
}

void SimpleButton::render(RenderContext& ctx, const Matrix& m, double a) {
    // An empty down state falls back to the up picture.
    Sprite& state = showsDown() && m_down->numChildren() ? *m_down : *m_up;
    state.render(ctx, m, a);
}

bool SimpleButton::hitsContent(Point p, const Matrix& m) const {
    return m_hasHit ? m_hit->hitsContent(p, m) : m_up->hitsContent(p, m);
}

}  // namespace runtime
