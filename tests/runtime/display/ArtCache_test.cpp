#include "runtime/display/ArtCache.h"

#include "support/CountingRenderer.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using ArtCacheTest = testsupport::RuntimeFixture;

// Art a screen left behind has its pixels let go once nothing has drawn it for ten seconds; what
// is drawn every frame, or was drawn lately, stays rasterised.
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

}  // namespace
}  // namespace runtime
