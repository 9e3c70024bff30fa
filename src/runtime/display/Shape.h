#pragma once

#include <memory>

#include "runtime/display/ArtCache.h"
#include "runtime/display/DisplayObject.h"

namespace runtime {

// A piece of SVG art. Its origin is the SVG's own (0, 0); taps hit its drawn pixels.
class Shape : public DisplayObject {
public:
    explicit Shape(std::shared_ptr<ArtAsset> art) : m_art(std::move(art)) { setClassName("Shape"); }

    const ArtAsset* art() const { return m_art.get(); }
    Rect contentBounds() const override;
    void render(RenderContext& ctx, const Matrix& m, double a) override;
    bool hitsContent(Point stagePoint, const Matrix& m) const override;

private:
    std::shared_ptr<ArtAsset> m_art;
};

// Art is rasterised at the device scale times a power of two that covers the object's own scale,
// so a piece zoomed by a tween stays sharp without being rasterised again every frame. Text stops
// at 1; art goes on down to 1/64, so a big picture placed small is rasterised at about the size it
// is drawn, not at its own.
double rasterScaleFor(double pixelScale, const Matrix& m, bool belowOne = false);

}  // namespace runtime
