#include "runtime/display/Shape.h"

#include <cmath>

namespace runtime {

double rasterScaleFor(double pixelScale, const Matrix& m, bool belowOne) {
    double s = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    double bucket = s <= 1.01 ? 1 : s <= 2.01 ? 2 : 4;
    while (belowOne && bucket > 1.0 / 64 && s <= bucket / 2 * 1.01) bucket /= 2;
    return pixelScale * bucket;
}

Rect Shape::contentBounds() const {
    if (!m_art || !m_art->valid()) return {};
    return {0, 0, m_art->unitWidth(), m_art->unitHeight()};
}

void Shape::render(RenderContext& ctx, const Matrix& m, double a) {
    if (!m_art || !m_art->valid()) return;
    double s = rasterScaleFor(ctx.pixelScale, m, true);
    Point span{1, 1};
    const Texture* t = m_art->texture(ctx.renderer, s, &s, &span);
    if (!t) return;
    // The raster holds the art at s pixels per unit (its last row and column may be partly empty);
    // a texel may stand for more of its pixels than one.
    ctx.renderer.drawTexture(*t, m * Matrix::scaling(span.x / s, span.y / s), a);
}

bool Shape::hitsContent(Point p, const Matrix& m) const {
    if (!m_art || !m_art->valid()) return false;
    Point local = m.inverted().apply(p);
    return m_art->hitAt(local.x, local.y);
}

}  // namespace runtime
