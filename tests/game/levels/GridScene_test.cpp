/*
 * Checks the scenes that lay out rows of like items and hide the cat in one drawn at random. Each
 * row of GridScene::table() becomes a test parameter, and GridTest shows its scene and collects
 * the items in creation order. Layout and draw are tested for the whole table. The rows then split
 * by item: a basket needs a second tap on the cat and ends the level at once, while a figurine
 * needs one tap and ends it after a delay.
 */
#include "game/levels/GridScene.h"

#include "game/levels/clips/Basket.h"
#include "game/levels/clips/Figurine.h"

#include <set>

#include "support/SceneFixture.h"

namespace lurkpaw {
// Has to stay in the namespace of GridDef, where GoogleTest finds it by argument lookup; failures
// then print the id instead of raw bytes.
void PrintTo(const GridDef& g, std::ostream* os) {
    *os << g.id;
}
}  // namespace lurkpaw

namespace {

using lurkpaw::Basket;
using lurkpaw::Figurine;
using lurkpaw::GridScene;

using Grid = lurkpaw::GridDef;
using RowsAt = lurkpaw::GridDef::RowsAt;

const std::vector<Grid>& grids() {
    return GridScene::table();
}

// True gives the Basket rows, false the rest, which the tests below treat as figurines. The item
// names are compared as strings, so a new kind of item would land among the figurines.
std::vector<Grid> gridsWith(bool baskets) {
    std::vector<Grid> out;
    for (auto& g : grids())
        if ((std::string(g.item) == "Basket") == baskets) out.push_back(g);
    return out;
}

std::string nameOf(const ::testing::TestParamInfo<Grid>& info) {
    return info.param.id;
}

class GridTest : public testsupport::SceneFixture, public ::testing::WithParamInterface<Grid> {
protected:
    // The item needs a drawing as well as the scene, since the tests measure the items and tap
    // them.
    void SetUp() override {
        start();
        if (!drawn(GetParam().id) || !drawn(GetParam().item))
            GTEST_SKIP() << GetParam().id << " is not drawn";
    }
    std::shared_ptr<GridScene> showGrid() {
        auto s = show<GridScene>(GetParam().id);
        EXPECT_TRUE(s) << GetParam().id << " is not a GridScene";
        return s;
    }
    // The items in the order the scene created them (its own art comes first).
    template <class Item>
    static std::vector<Item*> items(const GridScene& s) {
        std::vector<Item*> out;
        for (auto& c : s.children())
            if (auto* i = dynamic_cast<Item*>(c.get())) out.push_back(i);
        return out;
    }
    // Expects an item of the grid: whatever is not a Basket is taken for a Figurine.
    static bool holdsCat(runtime::DisplayObject* o) {
        if (auto* b = dynamic_cast<Basket*>(o)) return b->showHideKitty;
        return dynamic_cast<Figurine*>(o)->breakKitty;
    }
};

// Compares whole lists, so a row added, dropped or moved fails here too.
TEST(GridTable, ListsTheTwelveScenesWithTheirItems) {
    std::vector<std::pair<std::string, std::string>> listed;
    for (auto& g : grids()) listed.emplace_back(g.id, g.item);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"Level5", "Basket"},
                          {"Level11", "Basket"},
                          {"Level12", "Basket"},
                          {"Level18", "CatBreaking"},
                          {"Level35", "CatBreaking"},
                          {"Level36", "CatBreaking"},
                          {"Level47", "Fengshui"},
                          {"Level48", "Fengshui"},
                          {"Level49", "Fengshui"},
                          {"Level55", "Pyramid"},
                          {"Level56", "Pyramid"},
                          {"Level57", "Pyramid"},
                      }));
}

class GridLayoutTest : public GridTest {};

// Items numbered row by row from 1; each placed by its own drawn size (all show frame 1 here).
TEST_P(GridLayoutTest, PlacesItemsRowByRowFromTheConstantsAndTheirDrawnSize) {
    const Grid& g = GetParam();
    auto s = showGrid();
    ASSERT_TRUE(s);
    auto all = items<runtime::MovieClip>(*s);
    // The cast to MovieClip accepts any clip, so this count also shows that no clip of the scene's
    // own art has slipped in and shifted the numbering.
    ASSERT_EQ(static_cast<int>(all.size()), g.rows * g.columns);
    double sceneHeight = s->height();
    for (int k = 0; k < static_cast<int>(all.size()); ++k) {
        // With the 4 columns of Level5, k = 4 gives r = 1 and c = 0: item 5 opens the second row.
        int r = k / g.columns, c = k % g.columns;
        auto* item = all[k];
        EXPECT_EQ(item->className(), g.item);
        double w = item->width(), h = item->height();
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        double y = 0;
        // Only FromTop depends on r; the other cases give every item the same y, which suits a
        // single row. For an item 100 high in a scene 480 high, Centred gives 190, BelowOne 110
        // and BelowOnePlus20 130.
        switch (g.rowsAt) {
            case RowsAt::FromTop:
                y = g.y0 + (h + g.gapY) * r;
                break;
            case RowsAt::Centred:
                y = (sceneHeight - h) * 0.5;
                break;
            case RowsAt::BelowOne:
                y = h + 10;
                break;
            case RowsAt::BelowOnePlus20:
                y = 20 + h + 10;
                break;
        }
        // Columns step by width plus gap: with x0 = 10, w = 50 and gapX = 5, the third column is
        // at 10 + 55 * 2 = 120.
        EXPECT_DOUBLE_EQ(item->x, g.x0 + (w + g.gapX) * c) << "item " << k + 1;
        EXPECT_DOUBLE_EQ(item->y, y) << "item " << k + 1;
        EXPECT_EQ(item->currentFrame(), 1);
    }
    if (g.rowsAt == RowsAt::FromTop && g.y0 == 0) {
        EXPECT_EQ(all[0]->y, 0) << "first row at the top";
    }
    if (std::string(g.id) == "Level5") {
        // The first basket of the second row is item 5.
        EXPECT_EQ(all[4]->x, g.x0);
        EXPECT_GT(all[4]->y, all[3]->y);
        EXPECT_EQ(all[3]->y, all[0]->y);
    }
}

TEST_P(GridLayoutTest, DrawsEachItemIncludingBothEndsAndHidesTheCatInTheDrawnOne) {
    const Grid& g = GetParam();
    const int n = g.rows * g.columns;
    std::set<int> seen;
    // Stops once both ends have been drawn. With 12 items and an even draw, a given end would be
    // missed 400 times with a chance of (11/12)^400, below one in 10^15, so a failure means the
    // range is wrong.
    for (int i = 0; i < 400 && !(seen.count(1) && seen.count(n)); ++i) {
        auto s = showGrid();
        ASSERT_TRUE(s);
        int d = s->drawn();
        ASSERT_GE(d, 1);
        ASSERT_LE(d, n);
        seen.insert(d);
        auto all = items<runtime::MovieClip>(*s);
        ASSERT_EQ(static_cast<int>(all.size()), n);
        // Checks the empty items too, so a second cat would fail as surely as a misplaced one.
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(holdsCat(all[k]), k + 1 == d) << "item " << k + 1 << ", drawn " << d;
    }
    EXPECT_TRUE(seen.count(1)) << "item 1 never held the cat";
    EXPECT_TRUE(seen.count(n)) << "item " << n << " never held the cat";
}

INSTANTIATE_TEST_SUITE_P(Grids, GridLayoutTest, ::testing::ValuesIn(grids()), nameOf);

class BasketTest : public GridTest {};

TEST_P(BasketTest, TheCatsBasketShowsTheCatOnTheFirstTapAndEndsOnTheSecond) {
    auto s = showGrid();
    ASSERT_TRUE(s);
    // drawn() counts from 1, the vector from 0.
    Basket* cat = items<Basket>(*s)[s->drawn() - 1];
    ASSERT_TRUE(tapReachable(*cat));
    EXPECT_EQ(cat->currentLabel(), "kitty");
    EXPECT_EQ(cat->currentFrame(), cat->frameOfLabel("kitty"));
    frames(80);
    EXPECT_EQ(cat->currentLabel(), "kitty") << "the cat stays on show";
    EXPECT_EQ(meows(), 0);
    EXPECT_EQ(screenChanges(), 0);

    ASSERT_TRUE(tapReachable(*cat));
    // At once, without a step in between.
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
}

TEST_P(BasketTest, AnEmptyBasketReplaysItsAnimationAtEveryTapAndEndsOnFrame1) {
    auto s = showGrid();
    ASSERT_TRUE(s);
    // The first item that is not the cat's: item 2 if the cat is in item 1, otherwise item 1.
    Basket* empty = items<Basket>(*s)[s->drawn() == 1 ? 1 : 0];
    // The third round taps twice within one step: the basket must not freeze on its first frame.
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(tapReachable(*empty)) << "round " << round;
        if (round == 3) {
            ASSERT_TRUE(tapReachable(*empty));
        }
        EXPECT_EQ(empty->currentLabel(), "nothing") << "round " << round;
        // The highest frame seen on the way back to frame 1, as the final frame alone does not
        // tell whether the animation ran.
        int furthest = 0;
        ASSERT_TRUE(stepUntil(
            [&] {
                furthest = std::max(furthest, empty->currentFrame());
                return empty->currentFrame() == 1;
            },
            60))
            << "round " << round << ": stuck on frame " << empty->currentFrame();
        // A basket that never left frame 1 would pass the wait above with furthest at 1; it fails
        // here.
        EXPECT_GE(furthest, 27) << "round " << round << ": the animation did not play through";
        // A clip that loops would have moved off frame 1 by now.
        frames(10);
        EXPECT_EQ(empty->currentFrame(), 1) << "round " << round;
        EXPECT_FALSE(empty->isPlaying()) << "round " << round;
    }
    EXPECT_EQ(meows(), 0);
    EXPECT_EQ(screenChanges(), 0);
}

INSTANTIATE_TEST_SUITE_P(Grids, BasketTest, ::testing::ValuesIn(gridsWith(true)), nameOf);

class FigurineTest : public GridTest {
protected:
    // The cat's figurine is skipped in the loop because it goes to frame 3, not 2; its playedAnim
    // is left to the caller.
    static void expectAllBrokenAroundTheCat(const std::vector<Figurine*>& all, Figurine* cat) {
        for (size_t k = 0; k < all.size(); ++k) {
            if (all[k] == cat) continue;
            EXPECT_EQ(all[k]->currentFrame(), 2) << "item " << k + 1;
            EXPECT_TRUE(all[k]->playedAnim) << "item " << k + 1;
        }
        EXPECT_EQ(cat->currentFrame(), 3);
    }
};

TEST_P(FigurineTest, TheCatsFigurineBreaksAllOthersAtOnceAndEndsExactlyOnceAfterTheDelay) {
    const double e = GetParam().endDelayMs;
    auto s = showGrid();
    ASSERT_TRUE(s);
    auto all = items<Figurine>(*s);
    Figurine* cat = all[s->drawn() - 1];
    Figurine* early = all[s->drawn() == 1 ? 1 : 0];

    ASSERT_TRUE(tapReachable(*early));
    EXPECT_EQ(early->currentFrame(), 2);
    EXPECT_TRUE(early->playedAnim);
    // Tapping an empty figurine breaks that one alone; the rest must still be whole before the cat
    // is found.
    for (auto* f : all) {
        if (f == early) continue;
        EXPECT_EQ(f->currentFrame(), 1);
    }

    ASSERT_TRUE(tapReachable(*cat));
    expectAllBrokenAroundTheCat(all, cat);
    EXPECT_FALSE(cat->playedAnim);

    // Taps meanwhile still reach the figurines (and cost taps) but change nothing.
    double clicks = game().clickCount;
    // Time passed since the tap on the cat, from which the end delay runs.
    double waited = 0;
    for (int i = 0; i < 3; ++i) {
        advance(200);
        waited += 200;
        ASSERT_TRUE(tapReachable(*cat));
        ASSERT_TRUE(tapReachable(*early));
        // The last figurine, or the first if the last holds the cat, so this tap never lands on
        // the cat's own.
        ASSERT_TRUE(tapReachable(all.back() == cat ? *all.front() : *all.back()));
        expectAllBrokenAroundTheCat(all, cat);
    }
    // Three rounds of three taps, each costing one.
    EXPECT_EQ(game().clickCount, clicks - 9);
    // Stops one frame short of the delay. With a delay of 1000 and 600 already waited, that is 400
    // less one frame; the delay must therefore be longer than 600 plus a frame.
    advance(e - waited - rt().frameMs());
    EXPECT_EQ(meows(), 0);
    EXPECT_EQ(screenChanges(), 0);
    frames(1);
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
    advance(2 * e);
    EXPECT_EQ(flow, kEnded) << "the level ended more than once";
}

// Game over or the back key while the end delay runs: that screen stays.
TEST_P(FigurineTest, TheEndDelayDoesNotActOnceTheSceneHasLeftTheDisplay) {
    for (std::string exit : {"back", "game over"}) {
        SCOPED_TRACE(exit);
        auto s = showGrid();
        ASSERT_TRUE(s);
        Figurine* cat = items<Figurine>(*s)[s->drawn() - 1];
        int position = game().levelController()->levelPosition();
        // With one tap left, the tap that finds the cat also uses up the budget, so game over
        // comes while the delay is pending.
        if (exit == "game over") game().clickCount = 1;
        ASSERT_TRUE(tapReachable(*cat));
        if (exit == "back") backOutOfLevel();
        const std::string shown = exit == "back" ? "HomeScreen" : "GameOver";
        ASSERT_EQ(screenClass(), shown);
        advance(GetParam().endDelayMs + 1000);
        EXPECT_EQ(screenClass(), shown);
        EXPECT_EQ(meows(), 0);
        // The one change is the move to the exit screen; a second would be the delayed end acting
        // after all.
        EXPECT_EQ(screenChanges(), 1);
        EXPECT_EQ(game().levelController()->levelPosition(), position) << "a next level was loaded";
        // Both rounds share one game, so the episode and the tap budget are set back for the next.
        game().startFromEpisode(0);
        game().clickCount = 10000;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, FigurineTest, ::testing::ValuesIn(gridsWith(false)), nameOf);

}  // namespace
