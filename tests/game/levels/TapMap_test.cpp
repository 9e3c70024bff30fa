// A tap always answers. In every scene, each prop a player would take for a thing (each piece
// drawn on its own, over a small share of the stage) is a spot, a trigger or the cat, or plays
// a short "not this" of its own; and that reaction moves the prop alone: no frame changes, no cat
// moves or shows, and the tap is charged like any other.
//
// With LURKPAW_TAP_MAP=DIR the map test also writes each scene's picture with its props boxed:
// green where a tap reaches something that answers, red where nothing does.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "game/levels/LevelRegistry.h"
#include "platform/common/PngWriter.h"
#include "runtime/display/Stage.h"
#include "support/LevelFixture.h"
#include "support/TapMap.h"

namespace {

using Clip = runtime::MovieClip;
using runtime::DisplayObject;

// Drawn pieces that are no things to tap: shade and shadow (over a cat, the trick lifts it), or
// the cat's own drawing. Matched by the start of the map's name for them.
struct Scenery {
    const char* level;
    const char* piece;
};
constexpr Scenery kScenery[] = {
    {"Level34", "level.steps/attic_dark.svg"},     // the nook's darkness, which the sunbeam lifts
    {"Level62", "level.reveals/camp_shadow.svg"},  // the tent's shadow, which the torch lights
    {"Level38", "dice.steps/dice_shadow.svg"},     // the die's shadow on the mat
    {"Level1", "cat."},                            // the cat's own drawing (its tail)
    {"Level26", "level.clips/top_hat.svg"},        // the hat the cat is on show in
};

bool isScenery(const std::string& level, const std::string& piece) {
    return std::any_of(std::begin(kScenery), std::end(kScenery),
                       [&](const Scenery& s) { return level == s.level && piece.rfind(s.piece, 0) == 0; });
}

// The cat, or a clip it is in.
bool holdsCat(DisplayObject& o) {
    if (lurkpaw::catNames().count(o.name)) return true;
    if (auto* box = o.asContainer())
        for (auto& c : box->children())
            if (holdsCat(*c)) return true;
    return false;
}

// Every level but the tutorials, which point at what to tap, and the cat puzzles, whose pieces
// are their questions.
std::vector<std::string> mappedLevels() {
    static const std::set<std::string> skipped = {"TutorialScene", "PiecePuzzle", "RopePuzzle",
                                                  "TwoAnswerPuzzle", "OrderPuzzle"};
    std::vector<std::string> out;
    for (auto& e : lurkpaw::levelClasses())
        if (e.level && !skipped.count(e.className)) out.push_back(e.id);
    return out;
}

class TapMapTest : public testsupport::LevelFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(TapMapTest, EveryPropAnswersATap) {
    const std::string id = GetParam();
    playLevels({id});
    frames(60);  // past every intro: the scene as it waits for the player
    auto s = scene();
    ASSERT_TRUE(s);
    auto props = testsupport::mapProps(rt().stage(), *s);
    std::map<std::string, runtime::Rect> before;
    for (auto& p : props) before[p.path] = p.bounds;
    if (const char* dir = std::getenv("LURKPAW_TAP_MAP")) {
        auto picture = platform.draw(rt(), 0.5);
        testsupport::drawTapMap(picture, 0.5, props);
        std::string error;
        platform::writePng(std::string(dir) + "/" + id + ".png", picture, error);
    }
    // What moves by itself is the show (a train passing, laundry in the wind), not a prop.
    frames(3);
    std::set<std::string> moving;
    for (auto& p : testsupport::mapProps(rt().stage(), *s)) {
        auto b = before.find(p.path);
        if (b == before.end() || std::abs(b->second.x - p.bounds.x) > 0.5 ||
            std::abs(b->second.y - p.bounds.y) > 0.5 || std::abs(b->second.width - p.bounds.width) > 0.5)
            moving.insert(p.path);
    }
    std::ostringstream silent;
    for (auto& p : props) {
        if (!p.at || p.answerer || moving.count(p.path) || holdsCat(*p.object) || isScenery(id, p.path))
            continue;
        silent << "\n  " << p.path << " (" << p.bounds.width << " x " << p.bounds.height << " at " << p.at->x
               << "," << p.at->y << ")";
    }
    EXPECT_EQ(silent.str(), "") << id << ": props that a tap reaches and nothing answers";
}

INSTANTIATE_TEST_SUITE_P(Levels, TapMapTest, ::testing::ValuesIn(mappedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
