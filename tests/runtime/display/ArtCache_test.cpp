#include "runtime/display/ArtCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <string>
#include <vector>

#include "platform/common/TempDir.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "support/CountingRenderer.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using ArtCacheTest = testsupport::RuntimeFixture;

// A browser decodes art after the first frame: art asked for before it is ready draws nothing
// and takes no tap, without a fault, and is drawn and hit as soon as it is.
TEST_F(ArtCacheTest, ArtNotReadyYetIsAskedForAgainUntilItIs) {
    struct Decoding : platform::HeadlessPlatform {
        bool svgReady(const std::string&) override { return ready; }
        bool ready = false;
    } device;
    ArtCache cache(device, LURKPAW_FIXTURES_DIR "/art");
    testsupport::CountingRenderer screen;
    console.clear();
    auto ring = cache.get("basic/ring.svg");
    ASSERT_TRUE(ring->valid()) << "its size is read from the file at once";
    EXPECT_EQ(ring->texture(screen, 1), nullptr);
    EXPECT_FALSE(ring->hitAt(50, 5));
    EXPECT_EQ(cache.rasterCount(), 0);
    EXPECT_TRUE(console.empty());
    device.ready = true;
    EXPECT_NE(ring->texture(screen, 1), nullptr);
    EXPECT_TRUE(ring->hitAt(50, 5)) << "the ring's top";
    cache.forgetRenderer(&screen);
}

// A folder given as art once made a read of a size no allocator has; art that is not a plain
// SVG with a finite size is told once and drawn as nothing.
TEST_F(ArtCacheTest, ArtThatIsNoPictureIsToldOnceAndDrawsNothing) {
    struct Case {
        const char* path;
        std::string fault;
    };
    const std::string art = LURKPAW_FIXTURES_DIR "/art/";
    for (const Case& c :
         {Case{"basic", "art: " + art + "basic: cannot read: is a directory"},
          Case{"nowhere.svg", "art: " + art + "nowhere.svg: file not found"},
          Case{"../library/basic.xml", "art: ../library/basic.xml: art paths stay inside the art folder"}}) {
        console.clear();
        auto asset = rt().art().get(c.path);
        EXPECT_EQ(console, std::vector<std::string>{c.fault}) << c.path;
        EXPECT_FALSE(asset->hitAt(1, 1));
        rt().art().get(c.path);
        EXPECT_EQ(console.size(), 1u) << "told once";
    }
}

// A point mapped through a broken transform is NaN or huge: outside the mask, never a read past it.
TEST_F(ArtCacheTest, APixelLookupOutsideTheArtOrOfNaNIsEmpty) {
    auto box = rt().art().get("basic/box.svg");
    ASSERT_TRUE(box->hitAt(5, 5));
    const double nan = std::nan(""), inf = HUGE_VAL;
    for (auto [x, y] : {std::pair{nan, 5.0},
                        {5.0, nan},
                        {nan, nan},
                        {inf, 5.0},
                        {-inf, 5.0},
                        {5.0, -0.001},
                        {box->unitWidth(), 5.0},
                        {1e300, 1e300}})
        EXPECT_FALSE(box->hitAt(x, y)) << x << "," << y;
}

TEST_F(ArtCacheTest, ASizeMustBeFiniteAndPositive) {
    double w = 0, h = 0;
    std::string error;
    for (const char* svg : {R"(<svg width="1e999" height="5"/>)", R"(<svg viewBox="0 0 nan 4"/>)",
                            R"(<svg width="-3" height="5"/>)"}) {
        EXPECT_FALSE(ArtCache::readSvgSize(svg, w, h, error)) << svg;
        EXPECT_EQ(error, "no width and height");
    }
    EXPECT_TRUE(ArtCache::readSvgSize(R"(<svg viewBox="0 0 12 4"/>)", w, h, error));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 4);
}

// Art is rasterised at about the size it is drawn at: a big picture placed small no longer costs
// its own size in pixels (16000 units a side at 0.01 took 3 GB), one drawn huge is made coarser
// past a bound, and so is its hit mask; art bigger than any stage is refused with a message.
TEST_F(ArtCacheTest, ArtIsRasterisedAtAboutTheSizeItIsDrawn) {
    struct Recording : testsupport::CountingRenderer {
        std::shared_ptr<Texture> createTexture(const Image& img) override {
            sides.push_back(std::max(img.width, img.height));
            return CountingRenderer::createTexture(img);
        }
        void drawTexture(const Texture& t, const Matrix& m, double a) override {
            drawn.push_back(m.apply({static_cast<double>(t.width()), 0}).x - m.apply({0, 0}).x);
            CountingRenderer::drawTexture(t, m, a);
        }
        std::vector<int> sides;
        std::vector<double> drawn;  // how wide each texture lands (as wide as its image)
    };
    TempDir dir;
    dir.write("big.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="6000" height="6000">)"
                         R"(<rect width="6000" height="6000" fill="#e8573c"/></svg>)");
    ArtCache cache(platform, dir.path(""));
    auto art = cache.get("big.svg");
    ASSERT_TRUE(art->valid());
    Shape shape(art);
    Recording screen;
    RenderContext ctx{screen, cache, 1};
    for (double placed : {0.01, 0.3, 1.0}) {
        screen.sides.clear();
        shape.render(ctx, Matrix::scaling(placed, placed), 1);
        ASSERT_EQ(screen.sides.size(), 1u) << placed;
        const double wanted = 6000 * placed;
        EXPECT_LE(screen.sides[0], std::max(2 * wanted, 94.0)) << placed;
        EXPECT_LE(screen.sides[0] - 1, std::sqrt(ArtCache::kMaxRasterPixels)) << placed;
        // Whatever the raster's scale, the picture lands where it is placed (to its last texel,
        // which may be partly empty).
        const double texel = screen.drawn.back() / screen.sides[0];
        EXPECT_NEAR(texel * screen.sides[0], wanted, texel) << placed;
    }
    const std::size_t drawing = cache.bytesHeld();
    EXPECT_TRUE(art->hitAt(3000, 3000));
    EXPECT_LE(cache.bytesHeld() - drawing, ArtCache::kMaxMaskPixels / 8 + std::sqrt(ArtCache::kMaxMaskPixels))
        << "a bit a pixel";

    double w, h;
    std::string error;
    EXPECT_FALSE(ArtCache::readSvgSize(R"(<svg width="40000" height="10"/>)", w, h, error));
    EXPECT_EQ(error, "40000 x 10 units is bigger than art can be (32768 units a side)");
    EXPECT_TRUE(ArtCache::readSvgSize(R"(<svg width="16000" height="16000"/>)", w, h, error));
}

// A window shrunk to a few pixels made the raster scale 0, which marked every picture failed for
// the rest of the run: after resizing back only text showed. A scale too small to rasterise draws
// nothing and marks nothing; a scale the rasteriser refuses is not tried again, others still are.
TEST_F(ArtCacheTest, AScaleThatCannotBeRasterisedMarksOnlyItself) {
    TempDir dir;
    dir.write("long.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="10">)"
                          R"(<rect width="30000" height="10"/></svg>)");
    ArtCache cache(platform, dir.path(""));
    Shape ring(rt().art().get("basic/ring.svg")), long_(cache.get("long.svg"));
    testsupport::CountingRenderer screen;
    auto drawn = [&](Shape& s, RenderContext ctx, double placed) {
        screen.quads = 0;
        s.render(ctx, Matrix::scaling(placed, placed), 1);
        return screen.quads;
    };
    console.clear();
    EXPECT_EQ(drawn(ring, {screen, rt().art(), 0.001}, 0.01), 0) << "a window of a pixel";
    EXPECT_EQ(drawn(ring, {screen, rt().art(), 0}, 1), 0);
    EXPECT_EQ(drawn(ring, {screen, rt().art(), 1}, 1), 1) << "resized back";
    EXPECT_TRUE(console.empty()) << console.front();

    EXPECT_EQ(drawn(long_, {screen, cache, 1.5}, 1), 0) << "45000 pixels wide: more than cairo takes";
    EXPECT_EQ(consoleWith("too large to rasterise").size(), 1u);
    const int tries = cache.rasterCount();
    EXPECT_EQ(drawn(long_, {screen, cache, 1.5}, 1), 0);
    EXPECT_EQ(cache.rasterCount(), tries) << "that scale is not tried again";
    EXPECT_EQ(drawn(long_, {screen, cache, 1}, 1), 1);
    EXPECT_EQ(consoleWith("art:").size(), 1u) << "told once";
}

// A long play visits every scene: the pixels of art that no shape shows any more are let go
// beyond a budget, the least recently used first, and made again when the art comes back.
TEST_F(ArtCacheTest, PixelsOfArtNoShapeHoldsAreLetGoBeyondTheBudgetOldestFirst) {
    TempDir dir;
    for (const char* name : {"a.svg", "b.svg", "c.svg"})
        dir.write(name,
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="1100" height="1100">)"
                  R"(<rect width="1100" height="1100"/><rect width="10" height="10" fill="#fff"/></svg>)");
    ArtCache cache(platform, dir.path(""));
    testsupport::CountingRenderer screen;
    const std::size_t one = 1100 * 1100 * 4;  // a raster holds four bytes a pixel
    static_assert(2 * one > ArtCache::kUnusedBytes && one < ArtCache::kUnusedBytes);
    auto draw = [&](const char* name) { EXPECT_NE(cache.get(name)->texture(screen, 1), nullptr) << name; };
    draw("a.svg");
    draw("b.svg");
    EXPECT_EQ(cache.bytesHeld(), 2 * one) << "unused, but within the budget";
    auto shown = cache.get("c.svg");  // as a shape holds it
    shown->texture(screen, 1);
    EXPECT_EQ(cache.bytesHeld(), 2 * one) << "a, the oldest unused, is let go";
    int made = cache.rasterCount();
    draw("b.svg");
    EXPECT_EQ(cache.rasterCount(), made) << "b was kept";
    draw("a.svg");
    EXPECT_EQ(cache.rasterCount(), made + 1) << "a is made again";
    EXPECT_NE(shown->texture(screen, 1), nullptr);
    EXPECT_EQ(cache.rasterCount(), made + 1) << "art in use is never let go";
    cache.forgetRenderer(&screen);
}

// A picture of one colour (the dimmer over a paused level) is held as a single texel stretched over
// the whole raster: it lands where the full raster would, for four bytes instead of 1.5 MB.
TEST_F(ArtCacheTest, APictureOfOneColourIsHeldAsOneTexelDrawnOverTheSamePlace) {
    struct Recording : testsupport::CountingRenderer {
        void drawTexture(const Texture& t, const Matrix& m, double a) override {
            corner = m.apply({static_cast<double>(t.width()), static_cast<double>(t.height())});
            CountingRenderer::drawTexture(t, m, a);
        }
        Point corner;
    };
    TempDir dir;
    const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="480">)";
    dir.write("dim.svg", head + R"(<rect width="800" height="480" fill="#1e1510" opacity="0.62"/></svg>)");
    dir.write("two.svg",
              head + R"(<rect width="800" height="480" fill="#1e1510"/><rect width="1" height="1"/></svg>)");
    ArtCache cache(platform, dir.path(""));
    Recording screen;
    const bool oneColour[] = {true, false};
    for (bool one : oneColour) {
        const char* name = one ? "dim.svg" : "two.svg";
        Shape shape(cache.get(name));
        for (double scale : {1.0, 2.0}) {
            const std::size_t before = cache.bytesHeld();
            RenderContext ctx{screen, cache, scale};
            shape.render(ctx, Matrix::translation(10, 20), 1);
            EXPECT_EQ(cache.bytesHeld() - before, one ? 4 : 800 * 480 * 4 * scale * scale)
                << name << " at " << scale;
            EXPECT_NEAR(screen.corner.x, 810, 1e-9) << name << " at " << scale;
            EXPECT_NEAR(screen.corner.y, 500, 1e-9) << name << " at " << scale;
        }
    }
    cache.forgetRenderer(&screen);
}

// The hit mask keeps a bit a pixel: a pixel takes a tap from kHitAlpha up, whichever bit of its
// byte it falls on; a faint wash or an anti-aliased fringe does not.
TEST_F(ArtCacheTest, APixelTakesATapFromTheHitAlphaUp) {
    TempDir dir;
    // 20 pixels wide (rows of three bytes): a solid column at x 9 (the second byte's second bit),
    // a faint one at 13, one just past the threshold at 17.
    dir.write("columns.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="3">)"
                             R"(<rect x="9" width="1" height="3"/>)"
                             R"(<rect x="13" width="1" height="3" fill-opacity="0.05"/>)"
                             R"(<rect x="17" width="1" height="3" fill-opacity="0.2"/></svg>)");
    ArtCache cache(platform, dir.path(""));
    auto art = cache.get("columns.svg");
    for (auto [x, hits] : {std::pair{9.5, true},
                           {8.5, false},
                           {10.5, false},
                           {0.5, false},
                           {13.5, false},
                           {17.5, true},
                           {19.5, false}})
        for (double y : {0.5, 2.5}) EXPECT_EQ(art->hitAt(x, y), hits) << x << "," << y;
}

// Art a screen left behind has its pixels let go once nothing has drawn it for ten seconds, held
// by a shape or not (something may keep the old screen); what is drawn every frame, or was drawn
// lately, stays rasterised.
TEST_F(ArtCacheTest, ArtNotDrawnForAWhileIsLetGoAndRasterisedAgainWhenShown) {
    auto main = showMain();
    testsupport::CountingRenderer screen;
    auto framesFor = [&](double ms) {
        for (double t = 0; t < ms; t += rt().frameMs()) {
            rt().advance(rt().frameMs());
            rt().render(screen);
        }
    };
    rt().render(screen);
    const int rasters = rt().art().rasterCount();
    auto* ring = main->getChildByName("ring");
    ring->visible = false;
    framesFor(9000);
    ring->visible = true;
    rt().render(screen);
    EXPECT_EQ(rt().art().rasterCount(), rasters) << "drawn nine seconds ago: still there";

    ring->visible = false;
    framesFor(11000);
    EXPECT_EQ(rt().art().rasterCount(), rasters) << "the background, drawn all along, was kept";
    EXPECT_GT(rt().art().releasedCount(), 0);
    ring->visible = true;
    rt().render(screen);
    EXPECT_EQ(rt().art().rasterCount(), rasters + 1) << "the ring is rasterised again";
    rt().art().forgetRenderer(&screen);
}

// The art of a screen that is gone (no shape holds it) goes within a second or two, as a player
// moves on, rather than ten seconds later.
TEST_F(ArtCacheTest, ArtOfAScreenLeftBehindIsLetGoWithinSeconds) {
    auto main = showMain();
    testsupport::CountingRenderer screen;
    rt().render(screen);
    const std::size_t shown = rt().art().bytesHeld();
    ASSERT_GT(shown, 0u);
    stage().removeChild(main.get());
    main.reset();
    for (double t = 0; t < 2500; t += rt().frameMs()) {
        rt().advance(rt().frameMs());
        rt().render(screen);
    }
    EXPECT_EQ(rt().art().bytesHeld(), 0u) << "nothing of it is held";
    const int rasters = rt().art().rasterCount();
    showMain();
    rt().render(screen);
    EXPECT_GT(rt().art().rasterCount(), rasters) << "shown again, it is rasterised again";
    rt().art().forgetRenderer(&screen);
}

// A renderer whose GPU context can be taken away, as a browser may take WebGL: every texture
// made before is then dead.
class LosingRenderer : public testsupport::CountingRenderer {
public:
    struct Tex : CountingRenderer::Tex {
        explicit Tex(std::shared_ptr<bool> a) : alive_(std::move(a)) {}
        bool alive() const override { return *alive_; }
        std::shared_ptr<bool> alive_;
    };
    std::shared_ptr<Texture> createTexture(const Image&) override {
        ++made;
        return std::make_shared<Tex>(context);
    }
    void drawTexture(const Texture& t, const Matrix& m, double a) override {
        CountingRenderer::drawTexture(t, m, a);
        if (!t.alive()) ++deadDrawn;
    }
    void loseContext() {
        *context = false;
        context = std::make_shared<bool>(true);
    }
    std::shared_ptr<bool> context = std::make_shared<bool>(true);
    int made = 0, deadDrawn = 0;
};

TEST_F(ArtCacheTest, TexturesWhoseContextIsGoneAreMadeAgainWhenNextDrawn) {
    showMain();
    auto label = make<TextField>();
    label->setText("5 taps");
    rt().stage().addChild(label);
    LosingRenderer screen;
    rt().render(screen);
    const int made = screen.made;
    const std::size_t held = rt().art().bytesHeld();
    ASSERT_GT(made, 1);
    rt().render(screen);
    EXPECT_EQ(screen.made, made) << "a steady frame makes nothing";

    screen.loseContext();
    const int rasters = rt().art().rasterCount();
    rt().render(screen);
    EXPECT_EQ(screen.deadDrawn, 0) << "no dead texture is drawn";
    EXPECT_EQ(screen.made, 2 * made) << "art and text are made again, once";
    EXPECT_GT(rt().art().rasterCount(), rasters);
    EXPECT_EQ(rt().art().bytesHeld(), held) << "the dead textures' pixels are no longer counted";
    rt().render(screen);
    EXPECT_EQ(screen.made, 2 * made);
    rt().art().forgetRenderer(&screen);
}

}  // namespace
}  // namespace runtime
