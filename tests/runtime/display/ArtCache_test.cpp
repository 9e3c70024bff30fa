#include "runtime/display/ArtCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using ArtCacheTest = testsupport::RuntimeFixture;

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
        EXPECT_EQ(asset->alphaAt(1, 1), 0);
        rt().art().get(c.path);
        EXPECT_EQ(console.size(), 1u) << "told once";
    }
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

}  // namespace
}  // namespace runtime
