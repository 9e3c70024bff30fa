#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

using runtime::Image;
using runtime::Matrix;
using Rgba = std::array<int, 4>;

// A premultiplied image of one colour.
Image solid(int w, int h, Rgba c) {
    Image img{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        for (int k : c) img.pixels.push_back(static_cast<std::uint8_t>(k));
    return img;
}

// A software renderer on a surface of the given size, as the headless screenshots use.
class SurfaceRender {
public:
    SurfaceRender(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<SdlRenderer>(sdl);
    }
    ~SurfaceRender() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // Ends the frame and takes the picture.
    Image finish() {
        renderer->endFrame();
        return readSurfaceImage(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

Rgba at(const Image& img, int x, int y) {
    const std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void expectNear(const Rgba& actual, const Rgba& expected, int x, int y, int tolerance = 2) {
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "channel " << k << " at " << x << "," << y;
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

TEST(SdlRendererTest, SoftwareRendererIsNamedAndOpaqueBlackWhenEmpty) {
    SurfaceRender r(800, 480);
    EXPECT_EQ(r.renderer->name(), "software");
    r.renderer->beginFrame();
    EXPECT_EQ(r.renderer->readPixel(400, 240), 0xFF000000u);
    Image img = r.finish();
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 480);
    expectNear(at(img, 0, 0), kBlack, 0, 0, 0);
    expectNear(at(img, 799, 479), kBlack, 799, 479, 0);
}

struct Letterbox {
    int outW, outH;
    double scale;
    int offX, offY;
};

class SdlRendererLetterboxTest : public testing::TestWithParam<Letterbox> {};

TEST_P(SdlRendererLetterboxTest, TranslatedImageLandsAtScaledPixels) {
    const Letterbox& lb = GetParam();
    SurfaceRender r(lb.outW, lb.outH);
    // Known before the first frame too: the runtime rasterises a frame's art before beginning it.
    EXPECT_DOUBLE_EQ(r.renderer->pixelScale(), lb.scale);
    r.renderer->beginFrame();
    EXPECT_DOUBLE_EQ(r.renderer->pixelScale(), lb.scale);
    auto tex = r.renderer->createTexture(solid(10, 10, kRed));
    r.renderer->drawTexture(*tex, Matrix::translation(100, 50), 1);
    int x0 = lb.offX + static_cast<int>(100 * lb.scale), y0 = lb.offY + static_cast<int>(50 * lb.scale);
    int x1 = x0 + static_cast<int>(10 * lb.scale) - 1, y1 = y0 + static_cast<int>(10 * lb.scale) - 1;
    EXPECT_EQ(r.renderer->readPixel(x0, y0), 0xFFFF0000u);
    Image img = r.finish();
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
        expectNear(at(img, x, y), kRed, x, y, 0);
    for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1 + 1, y0}, {x0, y0 - 1}, {x0, y1 + 1}})
        expectNear(at(img, x, y), kBlack, x, y, 0);
}

TEST_P(SdlRendererLetterboxTest, NothingDrawsInTheBars) {
    const Letterbox& lb = GetParam();
    SurfaceRender r(lb.outW, lb.outH);
    r.renderer->beginFrame();
    auto tex = r.renderer->createTexture(solid(10, 10, kWhite));
    // Far larger than the stage on every side.
    r.renderer->drawTexture(*tex, Matrix::translation(-200, -200) * Matrix::scaling(120, 120), 1);
    Image img = r.finish();
    SDL_Rect stage = r.renderer->stageRect();
    EXPECT_EQ(stage.x, lb.offX);
    EXPECT_EQ(stage.y, lb.offY);
    for (int y = 0; y < lb.outH; y += 3) {
        for (int x = 0; x < lb.outW; x += 3) {
            bool inside = x >= lb.offX && x < lb.outW - lb.offX && y >= lb.offY && y < lb.outH - lb.offY;
            Rgba got = at(img, x, y);
            if (got != (inside ? kWhite : kBlack)) {
                ADD_FAILURE() << "pixel " << x << "," << y
                              << (inside ? " should be white" : " should be black");
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, SdlRendererLetterboxTest,
                         testing::Values(Letterbox{800, 480, 1.0, 0, 0}, Letterbox{1600, 960, 2.0, 0, 0},
                                         Letterbox{1000, 480, 1.0, 100, 0}, Letterbox{800, 600, 1.0, 0, 60},
                                         Letterbox{2000, 960, 2.0, 200, 0}));

// Quadrants red, green (top) and blue, white (bottom), so every flip and rotation looks different.
Image quadrants() {
    Image img{10, 10, {}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            Rgba c = y < 5 ? (x < 5 ? kRed : kGreen) : (x < 5 ? kBlue : kWhite);
            for (int k : c) img.pixels.push_back(static_cast<std::uint8_t>(k));
        }
    return img;
}

TEST(SdlRendererTest, AffineTransformsPlaceAndOrientTheImage) {
    SurfaceRender r(800, 480);
    r.renderer->beginFrame();
    auto tex = r.renderer->createTexture(quadrants());
    // 90 degrees clockwise about (200, 100): (x, y) -> (200 - y, 100 + x).
    r.renderer->drawTexture(*tex, Matrix::compose(200, 100, 1, 1, 90), 1);
    // Skew and non-uniform scale: (x, y) -> (2x + y + 300, 3y + 100).
    r.renderer->drawTexture(*tex, Matrix{2, 0, 1, 3, 300, 100}, 1);
    // Mirrored: (x, y) -> (420 - x, 100 + y).
    r.renderer->drawTexture(*tex, Matrix{-1, 0, 0, 1, 420, 100}, 1);
    Image out = r.finish();

    struct Probe {
        int x, y;
        Rgba want;
    };
    // Probes keep a texel clear of colour edges: SDL's software triangles sample within a texel.
    const Probe probes[] = {
        // Rotated: the image's top-left quadrant is now top right.
        {197, 102, kRed},
        {197, 107, kGreen},
        {192, 102, kBlue},
        {192, 107, kWhite},
        {189, 105, kBlack},
        {200, 105, kBlack},
        {195, 99, kBlack},
        {195, 110, kBlack},
        // Skewed: row 104 spans x 301.5 to 321.5, row 125 spans 308.5 to 328.5.
        {299, 104, kBlack},
        {303, 104, kRed},
        {307, 104, kRed},
        {316, 104, kGreen},
        {319, 104, kGreen},
        {323, 104, kBlack},
        {306, 125, kBlack},
        {311, 125, kBlue},
        {326, 125, kWhite},
        {330, 125, kBlack},
        {310, 131, kBlack},
        // Mirrored.
        {418, 102, kRed},
        {412, 102, kGreen},
        {418, 107, kBlue},
        {412, 107, kWhite},
        {419, 109, kBlue},
        {410, 100, kGreen},
        {409, 104, kBlack},
        {420, 104, kBlack},
    };
    for (const Probe& p : probes) expectNear(at(out, p.x, p.y), p.want, p.x, p.y, 0);
}

TEST(SdlRendererTest, UnrotatedArtIsPixelExactAtWholeScale) {
    SurfaceRender r(800, 480);
    r.renderer->beginFrame();
    auto tex = r.renderer->createTexture(quadrants());
    // A fractional position covers the pixels whose centres it covers: x 101..110, y 51..60.
    r.renderer->drawTexture(*tex, Matrix::translation(100.6, 50.6), 1);
    Image out = r.finish();
    const std::pair<int, Rgba> row51[] = {{100, kBlack}, {101, kRed},   {105, kRed},
                                          {106, kGreen}, {110, kGreen}, {111, kBlack}};
    for (auto [x, want] : row51) expectNear(at(out, x, 51), want, x, 51, 0);
    expectNear(at(out, 101, 55), kRed, 101, 55, 0);
    expectNear(at(out, 101, 56), kBlue, 101, 56, 0);
    expectNear(at(out, 101, 60), kBlue, 101, 60, 0);
    expectNear(at(out, 101, 61), kBlack, 101, 61, 0);
}

struct Blend {
    const char* what;
    Rgba image;  // premultiplied
    double alpha;
    Rgba under;
    Rgba want;
};

class SdlRendererBlendTest : public testing::TestWithParam<Blend> {};

TEST_P(SdlRendererBlendTest, BlendsPremultipliedColour) {
    const Blend& b = GetParam();
    SurfaceRender r(800, 480);
    r.renderer->beginFrame();
    auto under = r.renderer->createTexture(solid(4, 4, b.under));
    auto over = r.renderer->createTexture(solid(4, 4, b.image));
    r.renderer->drawTexture(*under, Matrix::translation(20, 20), 1);
    r.renderer->drawTexture(*over, Matrix::translation(20, 20), b.alpha);
    Image out = r.finish();
    expectNear(at(out, 21, 21), b.want, 21, 21);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRendererBlendTest,
    testing::Values(Blend{"opaque at half alpha over black", kRed, 0.5, kBlack, {128, 0, 0, 255}},
                    Blend{"half-transparent over blue", {128, 0, 0, 128}, 1, kBlue, {128, 0, 127, 255}},
                    Blend{"half-transparent at half alpha", {128, 0, 0, 128}, 0.5, kBlue, {64, 0, 191, 255}},
                    Blend{"fully transparent", {0, 0, 0, 0}, 1, kBlue, kBlue},
                    Blend{"zero alpha draws nothing", kRed, 0, kBlue, kBlue},
                    Blend{"alpha above one is clamped", {128, 0, 0, 128}, 3, kBlue, {128, 0, 127, 255}}),
    [](const testing::TestParamInfo<Blend>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(SdlRendererTest, RotatedTranslucentQuadHasNoDoubleBlendedSeam) {
    SurfaceRender r(800, 480);
    r.renderer->beginFrame();
    auto tex = r.renderer->createTexture(solid(40, 40, kRed));
    r.renderer->drawTexture(*tex, Matrix::compose(400, 200, 1, 1, 30), 0.5);
    Image out = r.finish();
    int covered = 0;
    for (int y = 180; y < 280; ++y) {
        for (int x = 360; x < 440; ++x) {
            Rgba p = at(out, x, y);
            ASSERT_LE(p[0], 130) << "pixel " << x << "," << y << " was blended twice";
            if (p[0] > 0) ++covered;
        }
    }
    // The quad's area is 1600 pixels; a dropped triangle would leave about half.
    EXPECT_NEAR(covered, 1600, 120);
}

// A picture far bigger than the screen's stage, drawn turned at three output pixels per unit (a
// screenshot at scale 3): left half red, right half blue, each texel must come from its own half.
TEST(SdlRendererTest, BigTurnedPictureSamplesItsOwnTexels) {
    const int w = 2400, h = 1440;
    SurfaceRender r(w, h);
    Image img = solid(w, h, kRed);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = 0;
            p[2] = 255;
        }
    auto tex = r.renderer->createTexture(img);
    const double scale = 1.0 / 3, turn = 20 * M_PI / 180;
    const double cs = std::cos(turn) * scale, sn = std::sin(turn) * scale;
    // Its centre on the stage's centre.
    const Matrix m{cs, sn, -sn, cs, 400 - (cs * w / 2 - sn * h / 2), 240 - (sn * w / 2 + cs * h / 2)};
    r.renderer->beginFrame();
    r.renderer->drawTexture(*tex, m, 1);
    Image out = r.finish();
    auto output = [&](double u, double v) {  // a texel's place in output pixels
        runtime::Point q = m.apply({u, v});
        return std::pair{static_cast<int>(q.x * 3), static_cast<int>(q.y * 3)};
    };
    for (double v : {0.35, 0.5, 0.65})
        for (auto [u, colour] : {std::pair{0.3, kRed}, {0.45, kRed}, {0.55, kBlue}, {0.7, kBlue}}) {
            auto [x, y] = output(u * w, v * h);
            ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
            expectNear(at(out, x, y), colour, x, y);
        }
    expectNear(at(out, 2, h - 3), kBlack, 2, h - 3);  // a corner the turned picture leaves bare
}

// An unturned picture zoomed far past the output (placed at scale 100 in a screenshot) went through
// SDL's scaling surface at its full size, gigabytes; only what reaches the output is copied now.
// Left half red, right half blue, their border at the stage's centre, mirrored or not.
TEST(SdlRendererTest, AHugeUnturnedPictureDrawsWhatReachesTheOutput) {
    struct Case {
        int side;         // texels
        double perTexel;  // output pixels
        bool mirrored;
    };
    for (const Case& c : {Case{200, 12, false}, Case{200, 12, true}, Case{24, 4000, false},
                          Case{24, 4000, true}, Case{24, 50000, false}}) {
        SCOPED_TRACE(std::to_string(c.side) + " texels at " + std::to_string(c.perTexel) +
                     (c.mirrored ? ", mirrored" : ""));
        SurfaceRender r(800, 480);
        Image img = solid(c.side, c.side, kRed);
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side / 2; ++x) {
                std::uint8_t* p =
                    &img.pixels[(static_cast<size_t>(y) * c.side + x + (c.mirrored ? 0 : c.side / 2)) * 4];
                p[0] = 0;
                p[2] = 255;
            }
        auto tex = r.renderer->createTexture(img);
        const double s = c.perTexel, half = s * c.side / 2;
        const Matrix m = c.mirrored ? Matrix{-s, 0, 0, s, 400 + half, 240 - half}
                                    : Matrix{s, 0, 0, s, 400 - half, 240 - half};
        r.renderer->beginFrame();
        r.renderer->drawTexture(*tex, m, 1);
        Image out = r.finish();
        for (int y : {0, 240, 479}) {
            for (int x : {0, 200, 370}) expectNear(at(out, x, y), kRed, x, y);
            for (int x : {430, 600, 799}) expectNear(at(out, x, y), kBlue, x, y);
        }
    }
}

// A disc with a soft edge and a faint speck, on a transparent ground: what most art looks like.
Image disc(int w, int h) {
    Image img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    auto put = [&](int x, int y, int a, Rgba c) {
        std::uint8_t* p = &img.pixels[(static_cast<size_t>(y) * w + x) * 4];
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k] * a / 255);
        p[3] = static_cast<std::uint8_t>(a);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double d = std::hypot(x + 0.5 - w * 0.4, y + 0.5 - h * 0.45) / (h * 0.3);
            if (d < 1)
                put(x, y, static_cast<int>(255 * std::min(1.0, (1 - d) * 4)), x < w / 2 ? kRed : kGreen);
        }
    put(w - 3, h - 2, 1, kWhite);
    return img;
}

struct Draw {
    const char* what;
    Matrix m;
    double alpha;
};

class SdlRendererMeshTest : public testing::TestWithParam<Draw> {};

// The cover meshes only leave out texels that would not change the frame, so the picture is the
// same with them as with whole rectangles, to the byte.
TEST_P(SdlRendererMeshTest, CoverMeshesChangeNoPixel) {
    const Draw& d = GetParam();
    Image pictures[2];
    for (bool meshes : {true, false}) {
        SurfaceRender r(800, 480);
        r.renderer->setMeshes(meshes);
        r.renderer->beginFrame();
        auto ground = r.renderer->createTexture(quadrants());
        auto art = r.renderer->createTexture(disc(60, 40));
        auto clear = r.renderer->createTexture(solid(20, 20, {0, 0, 0, 0}));
        ASSERT_NE(art->cover(), nullptr);
        EXPECT_TRUE(clear->cover() && clear->cover()->empty());
        r.renderer->drawTexture(*ground, Matrix::scaling(30, 30), 1);
        r.renderer->drawTexture(*art, d.m, d.alpha);
        r.renderer->drawTexture(*clear, d.m, d.alpha);
        pictures[meshes ? 0 : 1] = r.finish();
    }
    ASSERT_EQ(pictures[0].pixels.size(), pictures[1].pixels.size());
    for (size_t i = 0; i < pictures[0].pixels.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            ASSERT_EQ(pictures[0].pixels[i + k], pictures[1].pixels[i + k])
                << "pixel " << (i / 4) % 800 << "," << (i / 4) / 800 << " channel " << k;
}

INSTANTIATE_TEST_SUITE_P(Draws, SdlRendererMeshTest,
                         testing::Values(Draw{"whole scale", Matrix::translation(100, 50), 1},
                                         Draw{"whole scale faded", Matrix::translation(100.4, 50.6), 0.6},
                                         Draw{"enlarged", Matrix{2.5, 0, 0, 2.5, 120, 60}, 1},
                                         Draw{"shrunk", Matrix{0.7, 0, 0, 0.5, 120, 60}, 0.8},
                                         Draw{"mirrored", Matrix{-1, 0, 0, 1, 300, 60}, 1},
                                         Draw{"turned", Matrix::compose(200, 100, 1.3, 1.3, 33), 0.8},
                                         Draw{"skewed", Matrix{2, 0, 1, 3, 300, 100}, 1}),
                         [](const testing::TestParamInfo<Draw>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

struct SecondFrame {
    const char* what;
    int outW;  // the output is outW x 480
    Rgba art;  // a 10 x 10 picture, premultiplied
    Matrix m;  // where the frame's first draw puts it
    double alpha;
    int x, y;  // a pixel to look at
    Rgba want;
};

class SdlRendererClearTest : public testing::TestWithParam<SecondFrame> {};

// The frame's clear waits for its first draw and is left out when that draw sets every pixel
// itself; whatever the first frame left must not show through in any other case.
TEST_P(SdlRendererClearTest, NothingOfTheLastFrameShowsThrough) {
    const SecondFrame& f = GetParam();
    SurfaceRender r(f.outW, 480);
    auto white = r.renderer->createTexture(solid(10, 10, kWhite));
    r.renderer->beginFrame();
    r.renderer->drawTexture(*white, Matrix::translation(-200, -200) * Matrix::scaling(200, 200), 1);
    r.renderer->endFrame();
    // The bars beside the stage too: paint the whole surface white behind the renderer's back.
    SDL_FillRect(r.surface, nullptr, 0xFFFFFFFF);

    auto art = r.renderer->createTexture(solid(10, 10, f.art));
    r.renderer->beginFrame();
    if (f.alpha >= 0) r.renderer->drawTexture(*art, f.m, f.alpha);
    Image out = r.finish();
    expectNear(at(out, f.x, f.y), f.want, f.x, f.y, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRendererClearTest,
    testing::Values(
        SecondFrame{"opaque over the whole output", 800, kBlue, Matrix::scaling(80, 48), 1, 799, 479, kBlue},
        SecondFrame{"opaque but one column short", 800, kBlue, Matrix{80, 0, 0, 48, 1, 0}, 1, 0, 10, kBlack},
        SecondFrame{
            "opaque at half alpha", 800, kBlue, Matrix::scaling(80, 48), 0.5, 400, 240, {0, 0, 128, 255}},
        SecondFrame{"half transparent",
                    800,
                    {0, 0, 128, 128},
                    Matrix::scaling(80, 48),
                    1,
                    400,
                    240,
                    {0, 0, 128, 255}},
        SecondFrame{"turned", 800, kBlue, Matrix::compose(-100, -300, 100, 100, 10), 1, 799, 470, kBlack},
        SecondFrame{"over the stage, beside bars", 1000, kBlue, Matrix::scaling(80, 48), 1, 50, 240, kBlack},
        SecondFrame{"nothing drawn", 800, kBlue, Matrix{}, -1, 400, 240, kBlack}),
    [](const testing::TestParamInfo<SecondFrame>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(SdlRendererTest, TextureMayOutliveItsRenderer) {
    std::shared_ptr<runtime::Texture> tex;
    {
        SurfaceRender r(800, 480);
        tex = r.renderer->createTexture(solid(3, 2, kRed));
    }
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    tex.reset();  // must not touch the freed SDL texture (AddressSanitizer checks)
}

TEST(SdlRendererTest, SurfaceImageIsPremultipliedRgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    px[0] = 0xFF102030;  // opaque
    px[1] = 0x80FF0000;  // half-transparent straight red
    Image img = readSurfaceImage(s);
    SDL_FreeSurface(s);
    ASSERT_EQ(img.width, 2);
    expectNear(at(img, 0, 0), {0x10, 0x20, 0x30, 255}, 0, 0, 0);
    expectNear(at(img, 1, 0), {128, 0, 0, 128}, 1, 0, 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The software renderer's surface keeps the frame: a frame begun in part changes its parts
// only, each cleared and clipped, and leaves the rest of the stage and the bars as they were.
TEST(SdlRendererTest, AFrameInPartChangesOnlyItsParts) {
    SurfaceRender r(1000, 480);  // bars of 100 pixels left and right
    runtime::Rect area{100, 100, 20, 20};
    EXPECT_FALSE(r.renderer->beginFrameIn(area)) << "nothing kept yet";
    r.renderer->beginFrame();
    auto red = r.renderer->createTexture(solid(800, 480, kRed));
    auto blue = r.renderer->createTexture(solid(800, 480, kBlue));
    auto half = r.renderer->createTexture(solid(10, 10, {0, 128, 0, 128}));
    r.renderer->drawTexture(*red, Matrix{}, 1);
    r.finish();
    ASSERT_EQ(r.renderer->keptBy(), SdlRenderer::Kept::Surface);

    runtime::Rect second{600.4, 300.6, 10, 10};
    ASSERT_TRUE(r.renderer->beginFrameIn(area));
    EXPECT_LE(area.x, 100);
    EXPECT_GE(area.x + area.width, 120);
    EXPECT_EQ(area.x, std::floor(area.x)) << "widened to whole pixels";
    r.renderer->drawTexture(*blue, Matrix{}, 1);
    ASSERT_TRUE(r.renderer->beginFrameIn(second));
    r.renderer->drawTexture(*half, Matrix::translation(600, 300), 1);  // over the cleared part
    Image img = r.finish();
    expectNear(at(img, 210, 110), kBlue, 210, 110, 0);
    expectNear(at(img, 150, 110), kRed, 150, 110, 0);
    expectNear(at(img, 50, 110), kBlack, 50, 110, 0);
    expectNear(at(img, 705, 305), {0, 128, 0, 255}, 705, 305, 2);  // on black, not on red
    expectNear(at(img, 705, 320), kRed, 705, 320, 0);
}

TEST(SdlRendererTest, OnlyAScaledUnturnedPictureMustNotBeCutBySoftwareClipping) {
    SurfaceRender r(800, 480);
    auto tex = r.renderer->createTexture(solid(40, 40, kRed));
    EXPECT_TRUE(r.renderer->clipsExactly(*tex, Matrix::translation(10, 10)));
    EXPECT_FALSE(r.renderer->clipsExactly(*tex, Matrix::translation(10, 10) * Matrix::scaling(0.5, 0.5)));
    EXPECT_TRUE(r.renderer->clipsExactly(*tex, Matrix::compose(100, 100, 1, 1, 30))) << "turned: triangles";
    EXPECT_TRUE(r.renderer->clipsExactly(*tex, Matrix::translation(100, 10) * Matrix::scaling(-1.5, 1)))
        << "flipped: scaled whole, then cut";
}

}  // namespace
}  // namespace platform
