/*
 * Draws text from textures that the platform's text renderer fills, keeping one for each renderer
 * and raster scale. Changing the text or the style drops them all, so the next render makes what
 * it needs.
 */
#include "runtime/display/TextField.h"

#include <cmath>

#include "runtime/display/ArtCache.h"
#include "runtime/display/Shape.h"

namespace runtime {

void TextField::setText(const std::string& t) {
    if (t == m_text) return;
    m_text = t;
    m_textures.clear();
}

void TextField::setStyle(const TextStyle& s) {
    m_style = s;
    m_textures.clear();
}

void TextField::render(RenderContext& ctx, const Matrix& m, double a) {
    if (m_text.empty()) return;
    double s = rasterScaleFor(ctx.pixelScale, m);
    // The scale is keyed in hundredths, so 1.5 becomes 150 and tiny floating-point differences
    // share one texture.
    auto key = std::make_pair(&ctx.renderer, static_cast<int>(std::lround(s * 100)));
    auto it = m_textures.find(key);
    if (it != m_textures.end() && it->second && !it->second->alive()) {
        m_textures.erase(it);  // its context is gone: made again
        it = m_textures.end();
    }
    if (it == m_textures.end()) {
        Image img = ctx.art.platform().renderText(m_text, m_style, s);
        // Nothing is stored for an empty image, so the next render asks the platform again.
        if (img.empty()) return;
        it = m_textures.emplace(key, ctx.renderer.createTexture(img)).first;
    }
    if (it->second) ctx.renderer.drawTexture(*it->second, m * Matrix::scaling(1 / s, 1 / s), a);
}

bool TextField::hitsContent(Point p, const Matrix& m) const {
    Point local = m.inverted().apply(p);
    return contentBounds().contains(local);
}

}  // namespace runtime
