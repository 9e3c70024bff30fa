#pragma once

// The part of a picture that drawing it can change, worked out once from its pixels. A renderer
// fills this instead of the picture's whole rectangle: much art is a shape on a transparent
// ground, and a transparent texel costs a software rasteriser as much as a drawn one.

#include <cstdint>
#include <vector>

namespace runtime {

struct Image;

class CoverMesh {
public:
    // Texel edges, half-open: x0 <= x < x1, y0 <= y < y1.
    struct Rect {
        int x0, y0, x1, y1;
        bool operator==(const Rect&) const = default;
    };

    // Texels of fill that a triangle's set-up is worth. Measured on llvmpipe, which sets triangles
    // up on one thread and fills them on all: there a polygon hugging a round sprite (an octagon,
    // six triangles) drew slower than its box (two).
    static constexpr int kTriangleCost = 1024;

    // Every texel with alpha > 0 and the texels next to it (linear filtering reads up to one texel
    // around its sample point), clipped to the picture; empty when there are none.
    static CoverMesh of(const Image& image, int triangleCost = kTriangleCost);
    // The same with the rectangles on a fixed grid of `cell` texels.
    static CoverMesh build(const Image& image, int cell);

    // For a draw that keeps the axes: disjoint rectangles, top to bottom, then left to right.
    // Drawn as two triangles each, they meet along exactly horizontal and vertical edges, so no
    // pixel falls between two of them or into both.
    const std::vector<Rect>& rects() const { return m_rects; }
    // For a draw that turns the picture: one rectangle around it all, whose two triangles share a
    // whole edge and so leave no seam however the draw rounds. It is the whole picture when the
    // drawn texels come within a texel of the picture's border.
    const Rect& bounds() const { return m_bounds; }

    bool empty() const { return m_rects.empty(); }
    std::int64_t area() const { return area(m_rects); }  // texels the rectangles fill
    int cell() const { return m_cell; }                  // the grid the rectangles are on

private:
    static std::vector<Rect> fromGrid(const std::vector<std::uint8_t>& hit, int cols, int rows, int cell,
                                      int width, int height);
    static std::int64_t area(const std::vector<Rect>& rects);

    std::vector<Rect> m_rects;
    Rect m_bounds{0, 0, 0, 0};
    int m_cell = 0;
};

}  // namespace runtime
