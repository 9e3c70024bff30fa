#include "runtime/platform/CoverMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/platform/Platform.h"

namespace runtime {
namespace {

using Rect = CoverMesh::Rect;

// An image drawn from rows of text: '.' transparent, '1' the faintest alpha, '#' opaque.
Image picture(const std::vector<std::string>& rows) {
    Image img{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const auto& row : rows)
        for (char c : row) {
            std::uint8_t a = c == '#' ? 255 : c == '1' ? 1 : 0;
            img.pixels.insert(img.pixels.end(), {a, a, a, a});
        }
    return img;
}

// A w x h transparent image with opaque boxes.
Image boxes(int w, int h, const std::vector<Rect>& opaque) {
    Image img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    for (const Rect& r : opaque)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                for (int k = 0; k < 4; ++k) img.pixels[(static_cast<size_t>(y) * w + x) * 4 + k] = 255;
    return img;
}

bool inside(const Rect& r, int x, int y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

// What a cover must hold: each texel with alpha > 0 and its eight neighbours, since linear
// filtering reads a texel from samples up to one texel away. The rectangles must also be
// disjoint (a texel drawn twice would blend twice) and inside the image.
void expectCovers(const Image& img, const CoverMesh& mesh, const std::string& what) {
    const auto& rects = mesh.rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= img.width && r.y1 <= img.height && r.x0 < r.x1 &&
                    r.y0 < r.y1)
            << what << ": rectangle " << i << " is empty or leaves the image";
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& o = rects[j];
            EXPECT_FALSE(r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1)
                << what << ": rectangles " << i << " and " << j << " overlap";
        }
    }
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            bool reached = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    reached = reached || (nx >= 0 && ny >= 0 && nx < img.width && ny < img.height &&
                                          img.alphaAt(nx, ny) > 0);
                }
            if (!reached) continue;
            bool inRect = false;
            for (const Rect& r : rects) inRect = inRect || inside(r, x, y);
            EXPECT_TRUE(inRect) << what << ": texel " << x << "," << y << " is not in the rectangles";
            EXPECT_TRUE(inside(mesh.bounds(), x, y))
                << what << ": texel " << x << "," << y << " is not in the box";
        }
}

struct Shape {
    const char* what;
    std::vector<std::string> rows;
};

const Shape kShapes[] = {
    {"one texel in the middle", {".......", ".......", "...#...", ".......", "......."}},
    {"one faint texel", {".......", "..1....", "......."}},
    {"texels in the corners", {"#.........", "..........", "..........", ".........#"}},
    {"a diagonal", {"#.........", ".#........", "..#.......", "...#......", "....#.....", ".....#...."}},
    {"an L", {"##.......", "##.......", "##.......", "#########", "#########"}},
    {"a ring", {"...####...", "..#....#..", ".#......#.", ".#......#.", "..#....#..", "...####..."}},
    {"two blobs apart",
     {"##..............", "##..............", "................", "................", "..............##",
      "..............##"}},
    {"a single row", {"..####..."}},
    {"a single column", {".", "#", "#", "."}},
};

TEST(CoverMeshTest, CoversEveryDrawnTexelAndItsFilterReach) {
    for (const Shape& s : kShapes) {
        Image img = picture(s.rows);
        for (int cell : {1, 2, 3, 4, 8, 64}) {
            CoverMesh mesh = CoverMesh::build(img, cell);
            expectCovers(img, mesh, std::string(s.what) + ", cell " + std::to_string(cell));
            EXPECT_EQ(mesh.cell(), cell);
        }
        for (int triangleCost : {0, 1, CoverMesh::kTriangleCost})
            expectCovers(img, CoverMesh::of(img, triangleCost),
                         std::string(s.what) + ", triangle cost " + std::to_string(triangleCost));
    }
}

TEST(CoverMeshTest, NothingToCoverGivesAnEmptyMesh) {
    Image none;
    EXPECT_TRUE(CoverMesh::of(none).empty());
    EXPECT_TRUE(CoverMesh::build(none, 4).empty());
    Image clear = boxes(30, 20, {});
    for (const CoverMesh& mesh : {CoverMesh::of(clear), CoverMesh::build(clear, 4)}) {
        EXPECT_TRUE(mesh.empty());
        EXPECT_EQ(mesh.area(), 0);
        EXPECT_EQ(mesh.bounds(), (Rect{0, 0, 0, 0}));
    }
}

TEST(CoverMeshTest, OpaqueImageIsOneRectangle) {
    Image full = boxes(37, 23, {{0, 0, 37, 23}});
    for (const CoverMesh& mesh : {CoverMesh::of(full), CoverMesh::of(full, 0), CoverMesh::build(full, 4),
                                  CoverMesh::build(full, 5)}) {
        ASSERT_EQ(mesh.rects().size(), 1u);
        EXPECT_EQ(mesh.rects()[0], (Rect{0, 0, 37, 23}));
        EXPECT_EQ(mesh.bounds(), (Rect{0, 0, 37, 23}));
    }
}

TEST(CoverMeshTest, SmallArtOnABigGroundIsItsBoxGrownByATexel) {
    Image img = boxes(200, 100, {{50, 40, 60, 45}});
    CoverMesh mesh = CoverMesh::of(img);
    const Rect box{49, 39, 61, 46};
    EXPECT_EQ(mesh.bounds(), box);
    ASSERT_EQ(mesh.rects().size(), 1u);
    EXPECT_EQ(mesh.rects()[0], box);
}

TEST(CoverMeshTest, BoxThatReachesTheBorderIsTheWholePicture) {
    // A turned draw fills the box; one of its edges along the border but shorter than the
    // picture's could round a pixel on that edge differently, so the box takes the whole picture.
    for (Rect piece : {Rect{0, 10, 20, 20}, Rect{1, 10, 20, 20}, Rect{30, 0, 40, 5}, Rect{30, 10, 60, 20},
                       Rect{30, 10, 40, 39}}) {
        Image img = boxes(60, 40, {piece});
        EXPECT_EQ(CoverMesh::of(img).bounds(), (Rect{0, 0, 60, 40}))
            << piece.x0 << "," << piece.y0 << " to " << piece.x1 << "," << piece.y1;
    }
    // Two texels in, the box stays inside.
    EXPECT_EQ(CoverMesh::of(boxes(60, 40, {{2, 2, 58, 38}})).bounds(), (Rect{1, 1, 59, 39}));
}

TEST(CoverMeshTest, FarApartPiecesAreCoveredApartWhenThatSavesMoreThanTheTriangles) {
    // Two 40 x 40 pieces in opposite corners of a 400 x 400 image: the box would fill it all.
    Image img = boxes(400, 400, {{0, 0, 40, 40}, {360, 360, 400, 400}});
    CoverMesh mesh = CoverMesh::of(img);
    expectCovers(img, mesh, "two corners");
    EXPECT_EQ(mesh.bounds(), (Rect{0, 0, 400, 400}));
    EXPECT_GE(mesh.rects().size(), 2u);
    EXPECT_LT(mesh.area(), 2 * 48 * 48);
    // When a triangle costs more than the texels a split saves, the box alone is cheaper.
    CoverMesh costly = CoverMesh::of(img, 1'000'000);
    ASSERT_EQ(costly.rects().size(), 1u);
    EXPECT_EQ(costly.rects()[0], (Rect{0, 0, 400, 400}));
}

TEST(CoverMeshTest, RectanglesLieOnTheGridAndRunsMergeDownwards) {
    // A 16 x 16 opaque square at (8, 8) in 32 x 32, on 8-texel cells: its reach touches the cells
    // from 0 to 32 on both axes, so the grid covers the whole image in one merged rectangle.
    Image img = boxes(32, 32, {{8, 8, 24, 24}});
    CoverMesh mesh = CoverMesh::build(img, 8);
    ASSERT_EQ(mesh.rects().size(), 1u);
    EXPECT_EQ(mesh.rects()[0], (Rect{0, 0, 32, 32}));
    // Moved one texel in from the cell edges, the reach stays within the middle two cells.
    Image inner = boxes(32, 32, {{9, 9, 23, 23}});
    CoverMesh innerMesh = CoverMesh::build(inner, 8);
    ASSERT_EQ(innerMesh.rects().size(), 1u);
    EXPECT_EQ(innerMesh.rects()[0], (Rect{8, 8, 24, 24}));
    // An L on 4-texel cells: the wide rows become one rectangle, the narrow ones another.
    Image ell = boxes(16, 16, {{1, 1, 3, 11}, {1, 13, 15, 15}});
    CoverMesh ellMesh = CoverMesh::build(ell, 4);
    expectCovers(ell, ellMesh, "the L");
    EXPECT_EQ(ellMesh.rects(), (std::vector<Rect>{{0, 0, 4, 12}, {0, 12, 16, 16}}));
}

}  // namespace
}  // namespace runtime
