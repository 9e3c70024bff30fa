#pragma once

#include <string>
#include <vector>

#include "game/levels/CatPuzzle.h"
#include "runtime/Runtime.h"
#include "runtime/display/Stage.h"
#include "support/SceneFixture.h"

namespace testsupport {

// A cat puzzle on show, with what a player can see of it: whether the cat is plainly there and
// what a tap costs.
class PuzzleFixture : public SceneFixture {
protected:
    // What finding the cat asks for: the next level, or the end screen after the last one.
    static std::vector<std::string> endedBy(lurkpaw::AfterCat after) {
        if (after == lurkpaw::AfterCat::NextLevel) return kEnded;
        return {"MEOW", "page GameEnd", "screen EndScreen"};  // the end screen reports itself as it is shown
    }

    // The found cat as a player must see it: at least 60 x 60, fully opaque, and nothing drawn over
    // its middle.
    void expectPlainlyShown(const runtime::DisplayObject& cat) {
        ASSERT_TRUE(cat.visibleOnStage());
        runtime::Rect b = cat.getBounds(nullptr);
        EXPECT_GE(b.width, 60);
        EXPECT_GE(b.height, 60);
        double alpha = 1;
        for (auto* o = &cat; o; o = o->parent()) alpha *= o->alpha;
        EXPECT_GE(alpha, 0.99);
        runtime::Point middle{b.x + b.width / 2, b.y + b.height / 2};
        bool hit = false;
        for (auto* o = rt().stage().tapTarget(middle); o; o = o->parent()) hit = hit || o == &cat;
        EXPECT_TRUE(hit) << "something lies over the cat's middle";
    }

    double clicks() { return game().clickCount; }
};

}  // namespace testsupport
