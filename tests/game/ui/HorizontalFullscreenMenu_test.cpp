/*
 * Drives the sliding card menu by itself, with locks chosen by each test. The menu keeps three
 * holders and takes them in turn: an arrow tap puts the next card in the next holder, slides it in
 * and the old one out, and then removes the old holder. The current item and holder change at the
 * tap, not at the end of the slide, and the tests rely on that when they act in the middle of one.
 * A tap on a card's play button makes the menu announce a choice, which the fixture records.
 */
#include "game/ui/HorizontalFullscreenMenu.h"

#include "game/ui/CustomButton.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::CustomButton;
using lurkpaw::HorizontalFullscreenMenu;
using lurkpaw::ScreenKind;

// The menu on its own, over the home screen, with the real episode cards and arrows.
class MenuTest : public testsupport::GameFixture {
protected:
    // The items, locks and listener are set up before the menu joins the stage, because the tests
    // expect it to show its first card as soon as it is added.
    void show(const std::vector<double>& locks) {
        boot();
        advance(5100);
        menu = std::dynamic_pointer_cast<HorizontalFullscreenMenu>(
            rt().library().create("HorizontalFullscreenMenu"));
        ASSERT_TRUE(menu);
        for (size_t i = 0; i < locks.size(); ++i)
            menu->MENU_ITEMS_ARR.push_back(ScreenKind::of("MenuItem_" + std::to_string(i + 1)));
        menu->MENU_LOCK_ARR = locks;
        menu->addListener(HorizontalFullscreenMenu::MENU_CLICK,
                          [this](runtime::Event&) { chosen.push_back(menu->_currentItem); });
        rt().stage().addChild(menu);
    }
    CustomButton& left() { return *menu->child<CustomButton>("leftButton"); }
    CustomButton& right() { return *menu->child<CustomButton>("rightButton"); }
    // The card in holder h.
    runtime::MovieClip* card(int h) {
        // An empty holder gives null rather than a card.
        auto* holder = menu->holder(h);
        return holder->numChildren() ? holder->getChildAt(0)->asMovieClip() : nullptr;
    }
    runtime::MovieClip* shown() { return card(menu->currentHolder()); }
    // Only children named screen_ count, which leaves out the arrows. The result is 1 at rest and
    // 2 during a slide.
    int holdersOnMenu() {
        int n = 0;
        for (auto& c : menu->children()) n += c->name.rfind("screen_", 0) == 0;
        return n;
    }
    // A locked card has no btn, so this returns false without tapping. The tests run left to
    // right, so a null card is never followed.
    bool tapPlay(runtime::MovieClip* c) { return c && c->child("btn") && tapReachable(*c->child("btn")); }
    void page(CustomButton& arrow) {
        ASSERT_TRUE(tapReachable(arrow));
        advance(550);
    }

    std::shared_ptr<HorizontalFullscreenMenu> menu;
    // Holds the menu's current item at the moment of each choice, which during a slide is not the
    // card that was tapped.
    std::vector<int> chosen;
};

struct StartCase {
    const char* name;
    std::vector<double> locks;
    int start;
};

class MenuStartTest : public MenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MenuStartTest, OpensOnTheItemBeforeTheFirstLocked) {
    show(GetParam().locks);
    EXPECT_EQ(menu->_currentItem, GetParam().start);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->className(), "MenuItem_" + std::to_string(GetParam().start + 1));
    EXPECT_EQ(menu->holder(0)->name, "screen_1");
    EXPECT_EQ(menu->currentHolder(), 0);
    EXPECT_EQ(menu->nextAvailableHolder(), 1);
    EXPECT_EQ(holdersOnMenu(), 1);
}

// Only a value of exactly 1 is a lock: in {0, 2, -1, 0, 1} the first one is at index 4, so the
// menu opens on 3. Without a lock it opens on 0, not on the last item, and a lock at index 0 gives
// 0 rather than -1.
INSTANTIATE_TEST_SUITE_P(Locks, MenuStartTest,
                         ::testing::Values(StartCase{"AllUnlocked", {0, 0, 0, 0, 0, 0}, 0},
                                           StartCase{"FourthIndexLocked", {0, 0, 0, 0, 1, 1}, 3},
                                           StartCase{"OnlyOneMarksALock", {0, 2, -1, 0, 1}, 3},
                                           StartCase{"SecondLocked", {0, 1, 0}, 0},
                                           StartCase{"FirstLockedStillShowsIt", {1, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, UnsetPositionsTakeTheirDefaultsFromTheCards) {
    show({0, 0, 0});
    // The cards are 146 x 240.
    EXPECT_EQ(menu->MENU_ITEM_REST_X, 327);
    EXPECT_EQ(menu->MENU_ITEM_REST_Y, 120);
    EXPECT_EQ(menu->holder(0)->x, 327);
    EXPECT_EQ(menu->holder(0)->y, 120);
    ASSERT_TRUE(tapReachable(right()));
    EXPECT_EQ(menu->holder(1)->x, 820) << "the next card starts at the entry";
    EXPECT_EQ(menu->holder(1)->y, 120);
    EXPECT_EQ(menu->MENU_ITEM_EXIT_X, -600);
    EXPECT_EQ(menu->MENU_ITEM_EXIT_Y, 120);
    advance(550);
    EXPECT_EQ(menu->holder(1)->x, 327);
    EXPECT_EQ(menu->holder(1)->y, 120);
}

TEST_F(MenuTest, ArrowsAreDisabledAtTheEndsAndTakeNoTaps) {
    show({0, 0, 0});
    EXPECT_EQ(left().currentFrame(), 1);
    EXPECT_FALSE(left().enableButton());
    EXPECT_TRUE(right().enableButton());
    // A disabled arrow can still be reached by a tap; it just does not page.
    ASSERT_TRUE(tapReachable(left()));
    advance(550);
    EXPECT_EQ(menu->_currentItem, 0);
    EXPECT_EQ(holdersOnMenu(), 1) << "no transition started";

    page(right());
    EXPECT_TRUE(left().enableButton());
    EXPECT_TRUE(right().enableButton());
    page(right());
    EXPECT_EQ(menu->_currentItem, 2);
    EXPECT_EQ(right().currentFrame(), 1);
    ASSERT_TRUE(tapReachable(right()));
    advance(550);
    EXPECT_EQ(menu->_currentItem, 2);
    EXPECT_EQ(holdersOnMenu(), 1);
    page(left());
    EXPECT_EQ(menu->_currentItem, 1) << "the other arrow still pages";
}

TEST_F(MenuTest, HoldersAreTakenInACycleWhicheverWayThePlayerPages) {
    show({0, 0, 0, 0, 0});
    std::vector<int> used;
    for (int i = 0; i < 3; ++i) {
        page(right());
        used.push_back(menu->currentHolder());
        // The next holder wraps around: after 2 comes (2 + 1) % 3 = 0.
        EXPECT_EQ(menu->nextAvailableHolder(), (menu->currentHolder() + 1) % 3);
        EXPECT_EQ(holdersOnMenu(), 1) << "the leaving holder is gone once at rest";
        EXPECT_EQ(menu->holder(menu->currentHolder())->name,
                  "screen_" + std::to_string(menu->currentHolder() + 1));
    }
    // The menu opened with holder 0, so three pages use 1, 2 and then 0 again, while the item
    // moves on to index 3.
    EXPECT_EQ(used, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(shown()->className(), "MenuItem_4");
}

TEST_F(MenuTest, ForwardThenBackUsesTheNextTwoHolders) {
    show({0, 0, 0});
    page(right());
    EXPECT_EQ(menu->currentHolder(), 1);
    ASSERT_TRUE(tapReachable(left()));
    // Paging back does not return to holder 0, where this card was first shown; the cycle goes on
    // and the card is put in holder 2.
    EXPECT_EQ(menu->currentHolder(), 2);
    EXPECT_EQ(holdersOnMenu(), 2) << "during a slide both cards are on the menu";
    EXPECT_EQ(menu->holder(2)->x, -600) << "paging back brings the card in from the exit";
    advance(550);
    // The holder has left the menu by now but still exists and keeps its last position.
    EXPECT_EQ(menu->holder(1)->x, 820) << "and sends the current one to the entry";
    EXPECT_EQ(menu->_currentItem, 0);
    EXPECT_EQ(shown()->className(), "MenuItem_1");
    EXPECT_EQ(holdersOnMenu(), 1);
}

TEST_F(MenuTest, ArrowTapsDuringTheSlideAreIgnored) {
    show({0, 0, 0, 0});
    ASSERT_TRUE(tapReachable(right()));
    // Taps at 250 ms and 450 ms fall within the slide. They are dropped, not queued: the item is
    // still 1 after them, and a new tap at 550 ms moves it to 2.
    advance(250);
    ASSERT_TRUE(tapReachable(right()));
    ASSERT_TRUE(tapReachable(left()));
    advance(200);
    ASSERT_TRUE(tapReachable(right()));
    EXPECT_EQ(menu->_currentItem, 1);
    advance(100);
    EXPECT_EQ(holdersOnMenu(), 1);
    ASSERT_TRUE(tapReachable(right()));
    EXPECT_EQ(menu->_currentItem, 2) << "once at rest the arrows page again";
}

TEST_F(MenuTest, ALockedCardShowsItsLockedLookAndIsNeverChosen) {
    // Index 3 is open although index 2 before it is locked, so the test can page past the lock and
    // choose there.
    show({0, 0, 1, 0});
    ASSERT_EQ(menu->_currentItem, 1);
    EXPECT_EQ(shown()->currentFrame(), 2);
    page(right());
    EXPECT_EQ(menu->_currentItem, 2);
    EXPECT_EQ(shown()->currentFrame(), 1);
    // The locked look has no play button, so the tap below goes to the card itself.
    EXPECT_EQ(shown()->getChildByName("btn"), nullptr);
    ASSERT_TRUE(tapReachable(*shown()));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(right().enableButton()) << "paging on past a locked card is allowed";
    page(right());
    EXPECT_EQ(shown()->currentFrame(), 2);
    ASSERT_TRUE(tapPlay(shown()));
    EXPECT_EQ(chosen, (std::vector<int>{3}));
}

// During a slide the card going out can still be tapped: the choice is the card coming in, and
// nothing at all when that one is locked.
TEST_F(MenuTest, ATapOnTheLeavingCardChoosesTheArrivingOneUnlessItIsLocked) {
    show({0, 0, 1});
    ASSERT_EQ(menu->_currentItem, 1);
    // Taken before the arrow is tapped, because from then on shown() is the arriving card.
    auto* leaving = shown();
    ASSERT_TRUE(tapReachable(right()));
    advance(50);
    ASSERT_TRUE(tapPlay(leaving));
    EXPECT_TRUE(chosen.empty()) << "the arriving card is locked";
    advance(500);

    // The slide to index 2 is over, so this goes back to 1. The next tap on the left arrow makes 0
    // the current item while the card of index 1 is leaving, and tapping that card chooses 0.
    page(left());
    ASSERT_EQ(menu->_currentItem, 1);
    leaving = shown();
    ASSERT_TRUE(tapReachable(left()));
    advance(50);
    ASSERT_TRUE(tapPlay(leaving));
    EXPECT_EQ(chosen, (std::vector<int>{0}));
}

TEST_F(MenuTest, ChoosingTheCardOnShowReportsItsIndex) {
    show({0, 0, 0});
    ASSERT_TRUE(tapPlay(shown()));
    // The first choice does not block the menu: it still pages and accepts a second one.
    page(right());
    ASSERT_TRUE(tapPlay(shown()));
    EXPECT_EQ(chosen, (std::vector<int>{0, 1})) << "the menu keeps reporting; stopping is the owner's";
    EXPECT_GE(lineIndex("HFSMenu: Menu Click: 1"), 0);
}

}  // namespace
