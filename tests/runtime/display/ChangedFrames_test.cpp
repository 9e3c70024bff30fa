#include "runtime/display/ChangedFrames.h"

#include <random>

#include "support/CountingRenderer.h"
#include "support/RuntimeFixture.h"

namespace runtime {
namespace {

using testsupport::CountingRenderer;

class ChangedFramesTest : public testsupport::RuntimeFixture {};

bool holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST_F(ChangedFramesTest, AStillPictureIsDrawnOnceAndTheFirstChangeIsDrawnAtOnce) {
    auto main = showMain();
    CountingRenderer r;
    ChangedFrames frames;
    EXPECT_TRUE(frames.render(rt(), r));
    ASSERT_EQ(r.frames, 1);
    ASSERT_GT(r.quads, 0) << "the fixture's Main draws something";
    // Time passes here without a visible change, so the frame count is still 1 after twenty steps.
    for (int i = 0; i < 20; ++i) {
        rt().advance(rt().frameMs());
        EXPECT_FALSE(frames.render(rt(), r)) << "step " << i;
    }
    EXPECT_EQ(r.frames, 1);
    main->x += 1;  // any change of what is drawn
    EXPECT_TRUE(frames.render(rt(), r));
    EXPECT_EQ(r.frames, 2);
    // The picture just drawn has become the one to compare with, so the same x no longer counts as
    // a change.
    EXPECT_FALSE(frames.render(rt(), r));
    EXPECT_TRUE(frames.render(rt(), r, true)) << "a resized window is drawn whatever it holds";
    main->visible = false;
    EXPECT_TRUE(frames.render(rt(), r)) << "hiding is a change too";
}

// A playing clip changes the picture as it moves from frame to frame.
TEST_F(ChangedFramesTest, ATimelineThatMovesIsDrawnEveryTimeItShowsSomethingNew) {
    auto door = clip("Door");
    stage().addChild(door);
    door->play();
    CountingRenderer r;
    ChangedFrames frames;
    int drawn = 0;
    for (int i = 0; i < 12; ++i) {
        rt().advance(rt().frameMs());
        // The bool adds 0 or 1, so drawn counts how many of the 12 steps reached the renderer.
        drawn += frames.render(rt(), r);
    }
    // The first render alone would give 1; anything above it shows that the movement was noticed.
    EXPECT_GT(drawn, 1);
}

// The door's box slides 90 units over frames 2 to 10, step by step on the virtual clock: each
// step redraws the box's old and new place (clipped there, with only what lies there drawn),
// never the rest of the stage.
TEST_F(ChangedFramesTest, OneSmallThingMovingRedrawsOnlyWhereItWasAndIs) {
    auto main = showMain();
    auto* door = static_cast<MovieClip*>(main->getChildByName("door"));
    CountingRenderer r;
    r.keeps = true;
    ChangedFrames frames;
    ASSERT_TRUE(frames.render(rt(), r));
    const int everything = r.quadsThisFrame;
    door->gotoAndPlay("open");
    frames.render(rt(), r);        // the idle box gives way to the sliding one
    rt().advance(rt().frameMs());  // which starts to move with the next step
    frames.render(rt(), r);
    const int partsBefore = r.partFrames;
    for (int step = 0; step < 6; ++step) {
        auto* box = door->getChildByName("anim");
        ASSERT_NE(box, nullptr);
        const Rect before = box->getBounds(nullptr);
        rt().advance(rt().frameMs());
        const Rect after = box->getBounds(nullptr);
        ASSERT_NE(before.x, after.x) << "step " << step << ": the box moves";
        ASSERT_TRUE(frames.render(rt(), r)) << "step " << step;
        EXPECT_EQ(r.partFrames, partsBefore + step + 1) << "step " << step << ": drawn in part";
        ASSERT_EQ(r.clips.size(), 1u) << "step " << step;
        const Rect& clip = r.clips[0];
        EXPECT_TRUE(holds(clip, before) && holds(clip, after))
            << "step " << step << ": the old and new place";
        EXPECT_LT(clip.width * clip.height, 3 * (before.width + 4) * (before.height + 4))
            << "step " << step << ": no more than that";
        EXPECT_LT(r.quadsThisFrame, everything) << "step " << step << ": only what lies there is drawn";
    }
    EXPECT_EQ(r.wholeFrames, 1) << "only the first frame was drawn whole";
}

TEST_F(ChangedFramesTest, AChangeOfMostOfThePictureOrARendererThatKeepsNothingRedrawsEverything) {
    auto main = showMain();
    CountingRenderer keeping, plain;
    keeping.keeps = true;
    ChangedFrames a, b;
    a.render(rt(), keeping);
    b.render(rt(), plain);
    main->x += 3;  // the background and all on it
    ASSERT_TRUE(a.render(rt(), keeping));
    EXPECT_EQ(keeping.wholeFrames, 2);
    EXPECT_EQ(keeping.partFrames, 0);
    main->getChildByName("ring")->x += 3;  // small, but this renderer cannot draw in part
    ASSERT_TRUE(b.render(rt(), plain));
    EXPECT_EQ(plain.wholeFrames, 2);

    ChangedFrames off;
    off.setPartial(false);
    CountingRenderer keeping2;
    keeping2.keeps = true;
    off.render(rt(), keeping2);
    main->getChildByName("ring")->x += 3;
    ASSERT_TRUE(off.render(rt(), keeping2));
    EXPECT_EQ(keeping2.wholeFrames, 2) << "partial redraw switched off";
    EXPECT_TRUE(off.render(rt(), keeping2, true));
    EXPECT_EQ(keeping2.wholeFrames, 3) << "a forced frame is whole";
}

TEST_F(ChangedFramesTest, TwoSmallChangesFarApartAreTwoPartsOfOneFrame) {
    auto main = showMain();
    CountingRenderer r;
    r.keeps = true;
    ChangedFrames frames;
    frames.render(rt(), r);
    main->getChildByName("ring")->y += 2;    // top left
    main->getChildByName("button")->y += 2;  // top right
    ASSERT_TRUE(frames.render(rt(), r));
    EXPECT_EQ(r.partFrames, 1);
    EXPECT_EQ(r.clips.size(), 2u);
}

// The pixels of a frame are its quads drawn in order: what changes them is a quad added,
// removed, changed, or moved past another one; quads that are in both lists in order do not.
TEST(ChangedPlacesTest, OnlyQuadsNotInBothListsInOrderChangePixels) {
    auto quad = [](std::uint64_t serial, double x) {
        return ChangedFrames::Quad{nullptr, serial, Matrix::translation(x, 0), 1, {x, 0, 10, 10}, true, {}};
    };
    const auto a = quad(1, 0), b = quad(2, 100), c = quad(3, 200), d = quad(4, 300);
    using List = std::vector<ChangedFrames::Quad>;
    auto places = [](const List& x, const List& y) { return ChangedFrames::changedPlaces(x, y); };
    EXPECT_TRUE(places({a, b, c}, {a, b, c}).empty());
    auto inserted = places({a, b, c}, {a, d, b, c});
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].x, 300) << "a quad added in the middle: its place only";
    auto removed = places({a, b, c, d}, {a, c, d});
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].x, 100);
    auto moved = places({a, b, c}, {a, quad(2, 150), c});
    ASSERT_EQ(moved.size(), 2u) << "old and new place";
    for (const Rect& p : places({a, b, c}, {a, c, b}))
        EXPECT_EQ(p.x, 100) << "one of two quads passing each other, where it is";
    EXPECT_EQ(places({}, {a, b}).size(), 2u);
    auto faded = places({a}, {ChangedFrames::Quad{nullptr, 1, Matrix::translation(0, 0), 0, {}, true, {}}});
    EXPECT_EQ(faded.size(), 1u) << "faded out: where it was";
}

TEST(ChangedPlacesTest, PlacesGatherIntoAFewPartsWithinTheStage) {
    // Overlapping places are one part; far ones stay apart, up to kMaxParts.
    std::vector<Rect> places{{10, 10, 20, 20}, {20, 20, 20, 20}, {500, 300, 10, 10}};
    auto parts = ChangedFrames::parts(places, 1);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(holds(parts[0], {10, 10, 30, 30}));
    std::vector<Rect> many;
    for (int i = 0; i < 10; ++i) many.push_back({i * 80.0, (i % 2) * 400.0, 5, 5});
    EXPECT_LE(ChangedFrames::parts(many, 1).size(), ChangedFrames::kMaxParts);
    auto off = ChangedFrames::parts({{790, 470, 50, 50}, {-100, -100, 10, 10}}, 1);
    ASSERT_EQ(off.size(), 1u) << "what lies off the stage is dropped";
    EXPECT_TRUE(holds({0, 0, 800, 480}, off[0]));
}

TEST(ChangedPlacesTest, AQuadTheRendererCannotCutIsTakenInWhole) {
    ChangedFrames::Quad big{nullptr, 1, Matrix{}, 1, {100, 100, 200, 200}, false, {90, 90, 220, 220}};
    ChangedFrames::Quad small{nullptr, 2, Matrix{}, 1, {600, 100, 10, 10}, false, {600, 100, 10, 10}};
    const Rect part = ChangedFrames::holdingWhole({150, 150, 10, 10}, {big, small}, 1);
    EXPECT_TRUE(holds(part, {90, 90, 220, 220}));
    EXPECT_LT(part.x + part.width, 600) << "a quad it does not reach stays out";
}

// Edges at fractions of a unit, where x + (r - x) need not come back to r: the part still stops
// growing once it holds every such quad.
TEST(ChangedPlacesTest, TakingQuadsInWholeEndsWhateverTheRounding) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> at(0, 700), size(0.1, 90);
    for (int round = 0; round < 200; ++round) {
        std::vector<ChangedFrames::Quad> quads;
        for (int i = 0; i < 8; ++i) {
            const Rect r{at(random) + 0.1, at(random) / 2 + 0.3, size(random), size(random)};
            quads.push_back({nullptr, static_cast<std::uint64_t>(i), Matrix{}, 1, r, i % 2 == 0, r});
        }
        const Rect part = ChangedFrames::holdingWhole({at(random) + 0.7, 100.3, 33.3, 17.7}, quads, 1.0 / 3);
        EXPECT_GT(part.width, 0);
    }
}

}  // namespace
}  // namespace runtime
