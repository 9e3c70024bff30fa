#include "runtime/display/SimpleButton.h"

#include "runtime/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

namespace runtime {

SimpleButton::SimpleButton(const Symbol* symbol)
    : m_up(make<Sprite>()), m_over(make<Sprite>()), m_down(make<Sprite>()), m_hit(make<Sprite>()) {
    setClassName(symbol ? symbol->name : "SimpleButton");
    if (!symbol) return;
    auto& rt = Runtime::current();
    auto makeOne = [&](const Placement& p) -> std::shared_ptr<DisplayObject> {
        std::shared_ptr<DisplayObject> c;
        if (p.kind == Placement::Kind::Svg) {
            c = make<Shape>(rt.art().get(p.source));
        } else if (p.kind == Placement::Kind::Clip) {
            c = rt.library().create(p.source);
        } else {
            auto t = make<TextField>();
            t->setStyle(p.textStyle);
            t->setText(p.text);
            c = t;
        }
        Transform t = p.at(1);
        c->name = p.name;
        c->x = t.x, c->y = t.y, c->scaleX = t.scaleX, c->scaleY = t.scaleY, c->rotation = t.rotation;
        c->alpha = t.alpha;
        c->visible = p.visible;
        return c;
    };
    for (auto& p : symbol->placements) {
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
    return s->hitTarget(s->pointer()) == this;
}

Rect SimpleButton::contentBounds() const {
    return m_up->contentBounds();
}

void SimpleButton::render(RenderContext& ctx, const Matrix& m, double a) {
    Sprite& state = showsDown() && m_down->numChildren() ? *m_down : *m_up;
    state.render(ctx, m, a);
}

bool SimpleButton::hitsContent(Point p, const Matrix& m) const {
    return m_hasHit ? m_hit->hitsContent(p, m) : m_up->hitsContent(p, m);
}

}  // namespace runtime
