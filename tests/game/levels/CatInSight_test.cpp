// A cat is seen exactly while it counts: frame by frame through a timed or reveal scene, the cat
// is in sight (and a tap on it reaches it) whenever a tap on it would find it, and covered or
// gone whenever it would not, but for its movement to and from its place.

#include <algorithm>
#include <sstream>

#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "support/LevelFixture.h"

namespace {

using Clip = runtime::MovieClip;

struct SightCase {
    const char* level;
    const char* cat;      // path from the scene
    const char* trigger;  // tapped to start the reveal; "" where the clip runs by itself
    int frames;           // frames of the clip to look through
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.level;
}

// Frames this close to a change of whether the cat counts are its way to or from its place.
constexpr int kMovement = 8;

class CatInSightTest : public testsupport::LevelFixture, public ::testing::WithParamInterface<SightCase> {
protected:
    // How many pixels of the picture the cat accounts for: the frame drawn with and without it.
    int catPixels(runtime::DisplayObject& cat) {
        auto with = platform.draw(rt(), 0.5);
        cat.visible = false;
        auto without = platform.draw(rt(), 0.5);
        cat.visible = true;
        int n = 0;
        for (size_t i = 0; i + 3 < with.pixels.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(with.pixels[i + c] - without.pixels[i + c]));
            n += d > 24;
        }
        return n;
    }
    bool tapReaches(runtime::DisplayObject& cat) {
        auto b = cat.getBounds(nullptr);
        for (auto* h = rt().stage().tapTarget({b.x + b.width / 2, b.y + b.height / 2}); h; h = h->parent())
            if (h == &cat) return true;
        return false;
    }
};

TEST_P(CatInSightTest, TheCatIsInSightExactlyWhileItCounts) {
    auto& c = GetParam();
    playLevels({c.level});
    frames(2);
    auto s = scene();
    if (*c.trigger) {
        ASSERT_TRUE(tapReachable(*s->child(c.trigger)));
    }
    struct Sample {
        bool counts;
        int pixels;
        bool reached;
    };
    std::vector<Sample> seen;
    for (int f = 0; f < c.frames; ++f) {
        auto* cat = s->child(c.cat);
        ASSERT_TRUE(cat);
        bool counts = cat->hasEventListener(runtime::MouseEvent::CLICK) && cat->visibleOnStage();
        seen.push_back({counts, cat->visibleOnStage() ? catPixels(*cat) : 0, tapReaches(*cat)});
        frames(1);
    }
    int whole = 0;
    for (auto& x : seen) whole = std::max(whole, x.pixels);
    ASSERT_GT(whole, 0) << "the cat is never in sight";
    std::ostringstream faults;
    for (int f = 0; f < c.frames; ++f) {
        bool moving = false;
        for (int g = std::max(0, f - kMovement); g < std::min(c.frames - 1, f + kMovement); ++g)
            moving |= seen[g].counts != seen[g + 1].counts;
        if (moving) continue;
        double inSight = static_cast<double>(seen[f].pixels) / whole;
        if (seen[f].counts && (inSight < 0.75 || !seen[f].reached))
            faults << " " << f << (seen[f].reached ? "(covered)" : "(untappable)");
        if (!seen[f].counts && inSight > 0.25) faults << " " << f << "(bare)";
    }
    EXPECT_EQ(faults.str(), "") << "frames from the start where sight and counting disagree";
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](auto& x) { return x.counts; }));
}

INSTANTIATE_TEST_SUITE_P(Scenes, CatInSightTest,
                         ::testing::Values(SightCase{"Level39", "level.kittyBtn", "", 2 * 146},
                                           SightCase{"Level66", "kittyBtn", "stickBtn", 120},
                                           SightCase{"Level13", "kittyBtn", "bottelBtn", 130}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
