#include "runtime/platform/CoverMesh.h"

#include <algorithm>

#include "runtime/platform/Platform.h"

namespace runtime {

namespace {

// Which cells of a `cell`-texel grid hold a texel with alpha > 0 or touch one (one texel of reach
// on every side), row by row.
std::vector<std::uint8_t> hitGrid(const Image& image, int cell, int& cols, int& rows) {
    const int w = image.width, h = image.height;
    cols = (w + cell - 1) / cell;
    rows = (h + cell - 1) / cell;
    std::vector<std::uint8_t> hit(static_cast<size_t>(cols) * rows, 0);
    std::vector<std::uint8_t> rowHit(cols);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* alpha = &image.pixels[static_cast<size_t>(y) * w * 4 + 3];
        bool any = false;
        for (int c = 0; c < cols; ++c) {
            const int x0 = std::max(c * cell - 1, 0), x1 = std::min((c + 1) * cell + 1, w);
            std::uint8_t found = 0;
            for (int x = x0; x < x1 && !found; ++x) found = alpha[static_cast<size_t>(x) * 4] != 0;
            rowHit[c] = found;
            any = any || found;
        }
        if (!any) continue;
        // The texel row reaches the cell rows of the rows above and below it too.
        const int r0 = std::max(y - 1, 0) / cell, r1 = std::min(y + 1, h - 1) / cell;
        for (int r = r0; r <= r1; ++r)
            for (int c = 0; c < cols; ++c) hit[static_cast<size_t>(r) * cols + c] |= rowHit[c];
    }
    return hit;
}

// The same grid at twice the cell size. A coarse cell's reach is exactly the union of its four
// fine cells' reaches, so this equals hitGrid at the coarse size.
std::vector<std::uint8_t> coarsened(const std::vector<std::uint8_t>& hit, int& cols, int& rows) {
    const int c2 = (cols + 1) / 2, r2 = (rows + 1) / 2;
    std::vector<std::uint8_t> out(static_cast<size_t>(c2) * r2, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out[static_cast<size_t>(r / 2) * c2 + c / 2] |= hit[static_cast<size_t>(r) * cols + c];
    cols = c2;
    rows = r2;
    return out;
}

// The rectangle around every texel with alpha > 0 grown by one texel, or the whole picture if
// that reaches its border; empty if there is no such texel.
CoverMesh::Rect boundsOf(const Image& image) {
    const int w = image.width, h = image.height;
    CoverMesh::Rect box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* alpha = &image.pixels[static_cast<size_t>(y) * w * 4 + 3];
        int lo = 0, hi = w - 1;
        while (lo < w && !alpha[static_cast<size_t>(lo) * 4]) ++lo;
        if (lo == w) continue;
        while (!alpha[static_cast<size_t>(hi) * 4]) --hi;
        box = {std::min(box.x0, lo - 1), std::min(box.y0, y - 1), std::max(box.x1, hi + 2), y + 2};
    }
    if (box.x1 <= box.x0) return {0, 0, 0, 0};
    // A box that reaches the picture's border takes all of it. A rasteriser decides whether a
    // pixel on a turned edge is in from the edge's end points, rounded: a box edge along the
    // border but ending elsewhere could take or leave a pixel that the whole picture's edge does not.
    if (box.x0 <= 0 || box.y0 <= 0 || box.x1 >= w || box.y1 >= h) return {0, 0, w, h};
    return box;
}

}  // namespace

std::vector<CoverMesh::Rect> CoverMesh::fromGrid(const std::vector<std::uint8_t>& hit, int cols, int rows,
                                                 int cell, int width, int height) {
    std::vector<Rect> out;
    struct Open {
        int x0, x1, y0;
    };
    std::vector<Open> open, next;
    for (int r = 0; r <= rows; ++r) {
        next.clear();
        const int y = std::min(r * cell, height);
        // Runs of hit cells; a run the row above had too (same ends) grows that rectangle.
        for (int c = 0; r < rows && c < cols;) {
            if (!hit[static_cast<size_t>(r) * cols + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && hit[static_cast<size_t>(r) * cols + end]) ++end;
            const int x0 = c * cell, x1 = std::min(end * cell, width);
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](const Open& o) { return o.x0 == x0 && o.x1 == x1; });
            if (same != open.end()) {
                next.push_back(*same);
                same->x1 = -1;  // taken
            } else {
                next.push_back({x0, x1, y});
            }
            c = end;
        }
        for (const Open& o : open)
            if (o.x1 >= 0) out.push_back({o.x0, o.y0, o.x1, y});
        std::swap(open, next);
    }
    std::sort(out.begin(), out.end(),
              [](const Rect& a, const Rect& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    return out;
}

CoverMesh CoverMesh::build(const Image& image, int cell) {
    if (image.empty() || cell < 1) return {};
    CoverMesh mesh;
    mesh.m_bounds = boundsOf(image);
    if (mesh.m_bounds.x1 == mesh.m_bounds.x0) return {};
    int cols = 0, rows = 0;
    auto hit = hitGrid(image, cell, cols, rows);
    mesh.m_rects = fromGrid(hit, cols, rows, cell, image.width, image.height);
    mesh.m_cell = cell;
    return mesh;
}

CoverMesh CoverMesh::of(const Image& image, int triangleCost) {
    if (image.empty()) return {};
    CoverMesh mesh;
    mesh.m_bounds = boundsOf(image);
    const Rect& b = mesh.m_bounds;
    if (b.x1 == b.x0) return {};
    // The box, or runs of cells on whichever grid costs least, counting each rectangle's two
    // triangles as `triangleCost` texels each.
    auto cost = [&](const std::vector<Rect>& rects) {
        return area(rects) + std::int64_t{2} * triangleCost * static_cast<std::int64_t>(rects.size());
    };
    mesh.m_rects = {b};
    mesh.m_cell = std::max(image.width, image.height);
    std::int64_t best = cost(mesh.m_rects);
    int cols = 0, rows = 0, cell = 4;
    auto hit = hitGrid(image, cell, cols, rows);
    for (;;) {
        auto rects = fromGrid(hit, cols, rows, cell, image.width, image.height);
        if (auto c = cost(rects); c < best) {
            best = c;
            mesh.m_rects = std::move(rects);
            mesh.m_cell = cell;
        }
        if (cols == 1 && rows == 1) break;
        hit = coarsened(hit, cols, rows);
        cell *= 2;
    }
    return mesh;
}

std::int64_t CoverMesh::area(const std::vector<Rect>& rects) {
    std::int64_t a = 0;
    for (const Rect& r : rects) a += std::int64_t{r.x1 - r.x0} * (r.y1 - r.y0);
    return a;
}

}  // namespace runtime
