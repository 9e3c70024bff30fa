/*
 * Drives the episode menu inside a booted game: which episodes are locked, which card it opens on,
 * how the arrows page, and what a choice or the home button sets off. Tests boot to the home
 * screen, record the budgets they need with unlockEpisodes and then open the menu, whose locks and
 * opening card follow from that record. Episode numbers count from zero and card class names from
 * one, so episode 1 is MenuItem_2.
 */
#include "game/screens/MenuScreen.h"

#include "game/app/GameEvent.h"
#include "game/app/GameSingleton.h"
#include "game/ui/CustomButton.h"
#include "game/ui/HorizontalFullscreenMenu.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::CustomButton;
using lurkpaw::HorizontalFullscreenMenu;
using lurkpaw::MenuScreen;
using testsupport::FixtureScene;
namespace screens = lurkpaw::screens;

class MenuScreenTest : public testsupport::GameFixture {
protected:
    void bootToHome() {
        boot(FixtureScene::bindToShippedLevels);
        advance(5100);
    }
    MenuScreen& openMenu() {
        game().changeScreenTo(screens::MenuScreen);
        return *dynamic_cast<MenuScreen*>(screen());
    }
    // Looks the menu up on the current screen at each call, so it works only while a MenuScreen is
    // shown. Once a choice has replaced that screen the cast gives null, and a test has to go
    // through a pointer it kept.
    HorizontalFullscreenMenu& menu() { return *dynamic_cast<MenuScreen*>(screen())->menu(); }
    runtime::MovieClip& shown() {
        return *menu().holder(menu().currentHolder())->getChildAt(0)->asMovieClip();
    }
    void page(const char* arrow) {
        ASSERT_TRUE(tapReachable(*menu().child(arrow)));
        advance(550);
    }
};

TEST_F(MenuScreenTest, AFirstRunOpensOnTheFirstEpisodeAndTheOthersAreLocked) {
    bootToHome();
    auto& s = openMenu();
    EXPECT_EQ(analytics().back()["page"], "/Menu");
    ASSERT_EQ(s._episode_linkages.size(), 14u);
    EXPECT_EQ(s._episode_linkages[0].name, "MenuItem_1");
    EXPECT_EQ(s._episode_linkages[13].name, "MenuItem_14");
    EXPECT_EQ(s._episode_lock, (std::vector<double>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(menu()._currentItem, 0);
    EXPECT_FALSE(menu().child<CustomButton>("leftButton")->enableButton());
    // The card on show stands where this screen puts it.
    EXPECT_EQ(menu().holder(0)->x, 327);
    EXPECT_EQ(menu().holder(0)->y, 222);
    EXPECT_EQ(shown().currentFrame(), 2);
    // Thirteen taps lead from the first card to the last. Right after a tap currentHolder()
    // already names the incoming card, so its starting x can be checked before the wait. A locked
    // card stands on frame 1, the open first one on frame 2.
    for (int ep = 1; ep < 14; ++ep) {
        ASSERT_TRUE(tapReachable(*menu().child("rightButton")));
        EXPECT_EQ(menu().holder(menu().currentHolder())->x, 1127) << "the next card comes in from 1127";
        advance(550);
        EXPECT_EQ(shown().className(), "MenuItem_" + std::to_string(ep + 1));
        EXPECT_EQ(shown().currentFrame(), 1) << "episode " << ep;
        EXPECT_EQ(menu().holder(menu().currentHolder())->y, 222);
    }
    EXPECT_FALSE(menu().child<CustomButton>("rightButton")->enableButton());
}

struct LockCase {
    const char* name;
    std::vector<double> unlocked;  // budgets recorded for episodes 1, 2, ... in turn
    std::vector<double> locks;     // the first four episodes' locks
    int opensOn;
};

class MenuScreenLockTest : public MenuScreenTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(MenuScreenLockTest, OnlyAPositiveBudgetUnlocks) {
    bootToHome();
    // Entry i goes to episode i + 1, since episode 0 is open from the start. With {40, 0} the
    // second episode gets 40 and the third 0, so the locks read 0, 0, 1, 1 and the menu opens on
    // item 1.
    for (size_t i = 0; i < GetParam().unlocked.size(); ++i)
        game().unlockEpisodes(static_cast<int>(i) + 1, GetParam().unlocked[i]);
    auto& s = openMenu();
    std::vector<double> firstFour(s._episode_lock.begin(), s._episode_lock.begin() + 4);
    EXPECT_EQ(firstFour, GetParam().locks);
    EXPECT_EQ(menu()._currentItem, GetParam().opensOn);
}

INSTANTIATE_TEST_SUITE_P(Budgets, MenuScreenLockTest,
                         ::testing::Values(LockCase{"MiniGameUnlockedTheSecond", {40}, {0, 0, 1, 1}, 1},
                                           LockCase{"ZeroBudget", {40, 0}, {0, 0, 1, 1}, 1},
                                           LockCase{"NegativeBudget", {-3}, {0, 1, 1, 1}, 0},
                                           LockCase{"ThreeOpen", {40, 1, 12}, {0, 0, 0, 0}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuScreenTest, ChoosingStartsTheEpisodeOnShowOnce) {
    bootToHome();
    game().unlockEpisodes(1, 40);
    game().unlockEpisodes(2, 33);
    openMenu();
    ASSERT_EQ(menu()._currentItem, 2);
    // Item 2 to 1 to 0 and back to 1: the card chosen below has been passed once already, and one
    // tap on it must still start one episode.
    page("leftButton");
    page("leftButton");
    page("rightButton");
    ASSERT_EQ(shown().className(), "MenuItem_2");
    // The choosing tap replaces the screen; this reference keeps the old menu alive so that an
    // event can still be sent from it at the end.
    auto keep = std::static_pointer_cast<MenuScreen>(screen()->shared_from_this());
    int starts = 0;
    game().addListener(lurkpaw::GameEvent::GAME_BEGIN, [&](runtime::Event&) { ++starts; });

    ASSERT_TRUE(tapReachable(*shown().child("btn")));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(game().currentEpisode(), 1);
    EXPECT_EQ(screenClass(), "Bedroom1");
    // The recorded 40: the choosing tap began before the game and is not charged.
    EXPECT_EQ(game().clickCount, 40);

    // A stale choice from the menu that was replaced starts nothing.
    keep->menu()->dispatchEvent(HorizontalFullscreenMenu::MENU_CLICK);
    EXPECT_EQ(starts, 1);
}

// Without keys the way home is the button in the corner; after it no card starts an episode.
TEST_F(MenuScreenTest, TheHomeButtonGoesHomeAndTheMenuTakesNoChoiceAfter) {
    bootToHome();
    auto& s = openMenu();
    auto held = s.shared_from_this();  // the host lets go of it
    ASSERT_TRUE(tapReachable(*s.child("home_btn")));
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_EQ(game().currentScreen.name, screens::HomeScreen.name);
    EXPECT_FALSE(game().pacing().time1.has_value()) << "no advert on the way";
    EXPECT_FALSE(s.menu()->hasEventListener(HorizontalFullscreenMenu::MENU_CLICK));
}

}  // namespace
