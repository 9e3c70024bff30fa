/*
 * Checks how the store pays taps for sharing and inviting, in three service setups: a simulated
 * Facebook that confirms its dialogs, the desktop's web pages, and no Facebook at all. A test
 * enters the store by a tap or a route, taps a card, lets simulated time pass, and then compares
 * the stored "ep_taps" array, the card's alpha and the texts on screen. That array is indexed by
 * episode: it starts here as [51, 40], and rewards go to its last entry. The route tests at the
 * end check that the store can be reached, is really drawn and leads back home.
 */
#include "game/screens/StoreScreen.h"

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/services/Services.h"
#include "game/services/ShareAllowance.h"
#include "game/services/SimulatedFacebook.h"
#include "runtime/display/TextField.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::GameSingleton;
using lurkpaw::StoreScreen;
using testsupport::FixtureScene;
using Outcome = lurkpaw::SimulatedFacebook::Outcome;
namespace screens = lurkpaw::screens;
constexpr double kLogin = lurkpaw::SimulatedFacebook::LOGIN_MS;
constexpr double kDialog = lurkpaw::SimulatedFacebook::DIALOG_MS;

// The store on the simulated Facebook, reached from the home screen as a player does; the
// second episode is unlocked with 40 taps, so it is the latest.
class StoreTest : public testsupport::GameFixture {
public:
    // The service options are set ahead of boot; a test that wants other ones shuts the game down
    // first and boots again. Fixture members are public because the route lambdas further down
    // call them from outside the class.
    void SetUp() override {
        lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Simulated});
        boot(FixtureScene::bindToShippedLevels);
        advance(5100 + 8200);  // the splash, then the title's whole intro
        game().unlockEpisodes(1, 40);
    }
    // Needs the home screen with its title landed, so that the store button can be tapped. It
    // returns void because the ASSERT macros demand it, and a failed one leaves only this helper,
    // not the calling test.
    void enterFromHome() {
        ASSERT_EQ(screenClass(), "HomeScreen");
        ASSERT_TRUE(tapReachable(homePart("title.store_btn")));
        ASSERT_EQ(screenClass(), "StoreScreen");
    }
    StoreScreen& store() { return *dynamic_cast<StoreScreen*>(screen()); }
    runtime::DisplayObject& part(const std::string& path) { return *store().child(path); }
    runtime::DisplayObject& homePart(const std::string& path) {
        return *static_cast<runtime::MovieClip*>(screen())->child(path);
    }
    std::string text(const std::string& path) { return store().child<runtime::TextField>(path)->text(); }
    // The cast to a reference throws std::bad_cast when another Facebook mode is running, so this
    // belongs in tests on the simulated one.
    lurkpaw::SimulatedFacebook& sim() { return dynamic_cast<lurkpaw::SimulatedFacebook&>(game().facebook()); }
    // Taps a card and lets its dialog end as asked (logging in first, the first time).
    void useCard(const std::string& card, Outcome how = Outcome::Ok) {
        // The outcome has to be set before the tap that asks for the dialog. The wait below covers
        // a login as well as the dialog; once logged in, the dialog simply ends earlier within it.
        sim().nextDialog(how);
        ASSERT_TRUE(tapReachable(part(card)));
        advance(kLogin + kDialog + 60);
    }
    size_t dialogsAsked() {
        size_t n = 0;
        // rfind with position 0 is a prefix test, so login calls in the log are not counted.
        for (auto& c : sim().calls()) n += c.rfind("dialog", 0) == 0;
        return n;
    }
    nlohmann::json budgets() { return storedKeyValue()["ep_taps"]; }
};

TEST_F(StoreTest, ShareAddsTenAndInviteThirtyToTheLatestEpisodesRecordedBudget) {
    // A running count unlike any budget here shows which of the two the store changes: the record
    // goes 40, 50, 80 while this stays 23.
    game().clickCount = 23;  // as if a level were running
    enterFromHome();
    EXPECT_EQ(text("share_btn.taps"), "+10");
    EXPECT_EQ(text("invite_btn.taps"), "+30");
    EXPECT_EQ(text("budget"), "Episode 2: 40 taps");

    useCard("share_btn");
    EXPECT_EQ(sim().calls().back().rfind("dialogFeed \"Lurkpaw\" \"Do you have what it takes", 0), 0u);
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 50]"));
    EXPECT_EQ(game().levelController()->getTapsForEpisode(1), 50);
    EXPECT_EQ(text("budget"), "Episode 2: 50 taps");

    useCard("invite_btn");
    EXPECT_EQ(sim().calls().back(), "dialogRequest \"Lurkpaw is awesome\" \"Play This Game\" \"\"");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 80]"));
    EXPECT_EQ(game().clickCount, 23) << "not the running count";
    // evtCount goes up by one for each reward paid. At two, both cards have paid and the store
    // takes its dialog handlers off the game.
    EXPECT_EQ(store().evtCount, 2);
    EXPECT_FALSE(game().hasEventListener(GameSingleton::DIALOG_SUCCESS))
        << "two rewards: no longer listening";
    EXPECT_FALSE(game().hasEventListener(GameSingleton::DIALOG_FAIL));
}

TEST_F(StoreTest, TheRewardsAreTheStoredOnes) {
    // Stored as a string and written before the store is entered; both the label and the payment
    // must follow it, 40 + 15 = 55.
    game().lsd().write("taps_for_share", "15", lurkpaw::LocallyStoredData::KEY_VALUE);
    enterFromHome();
    EXPECT_EQ(text("share_btn.taps"), "+15");
    useCard("share_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 55]"));
}

TEST_F(StoreTest, ARewardedButtonIsDimmedAndDeadWhileTheOtherStaysLive) {
    enterFromHome();
    useCard("share_btn");
    EXPECT_EQ(part("share_btn").alpha, 0.5);
    EXPECT_EQ(part("invite_btn").alpha, 1);
    size_t asked = dialogsAsked();
    // The result of the tap is ignored, as the dialog count is what matters. The wait is long
    // enough for a login and a dialog, so a payment set off by mistake would show up in the
    // budget.
    tapReachable(part("share_btn"));
    advance(kLogin + kDialog + 60);
    EXPECT_EQ(dialogsAsked(), asked) << "a tap on it does nothing";
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 50]"));

    useCard("invite_btn");
    EXPECT_EQ(dialogsAsked(), asked + 1);
    EXPECT_EQ(part("invite_btn").alpha, 0.5);
}

TEST_F(StoreTest, AFailedOrCancelledDialogChangesNothingAndTheButtonCanBeTriedAgain) {
    enterFromHome();
    // Neither outcome may use up the card or its handler: after both, the plain share below still
    // has to pay, 40 to 50.
    for (Outcome how : {Outcome::Fail, Outcome::Cancel}) {
        useCard("share_btn", how);
        EXPECT_EQ(part("share_btn").alpha, 1);
        EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 40]"));
        EXPECT_EQ(text("budget"), "Episode 2: 40 taps");
        EXPECT_EQ(store().evtCount, 0);
    }
    useCard("share_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 50]"));
}

// However many dialogs a button opened before one ended, it pays once.
TEST_F(StoreTest, TwoDialogsForOneButtonPayOnce) {
    enterFromHome();
    // A failed dialog logs the player in without paying, so from here waiting for kDialog alone is
    // enough.
    useCard("share_btn", Outcome::Fail);  // logged in now
    ASSERT_TRUE(tapReachable(part("share_btn")));
    // Goes straight to the game instead of tapping the card again. Both dialogs end within the
    // wait below, yet the budget must be 50 and not 60, and evtCount 1 so that the store keeps
    // listening for the invite.
    game().fbLogin("fbPostFeed", lurkpaw::ShareRecord::standard());  // a second one, under the first
    advance(kDialog + 60);
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 50]"));
    EXPECT_EQ(store().evtCount, 1);
    useCard("invite_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 80]"));
}

TEST_F(StoreTest, ANewVisitMakesBothButtonsLiveAgain) {
    enterFromHome();
    useCard("share_btn");
    useCard("invite_btn");
    ASSERT_TRUE(tapReachable(part("home_btn")));
    ASSERT_EQ(screenClass(), "HomeScreen");
    advance(1000);
    enterFromHome();
    EXPECT_EQ(part("share_btn").alpha, 1);
    EXPECT_EQ(part("invite_btn").alpha, 1);
    EXPECT_EQ(store().evtCount, 0);
    useCard("invite_btn");
    // The first visit took 40 to 50 and then 80; this visit's invite adds 30 more.
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 110]")) << "rewards already given stay stored";
}

// A store that is gone, or that asked for nothing, grants nothing for a dialog that ends.
TEST_F(StoreTest, OnlyTheStoresOwnDialogsPay) {
    enterFromHome();
    ASSERT_TRUE(tapReachable(part("share_btn")));
    // Just past the login, so the dialog is open but unanswered when the back key removes the
    // store.
    advance(kLogin + 30);
    ASSERT_TRUE(sim().dialogOpen());
    back();
    ASSERT_EQ(screenClass(), "HomeScreen");
    advance(kDialog + 60);
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 40]")) << "left by the back key";
    EXPECT_EQ(screenClass(), "HomeScreen");

    // A share from the title screen that ends once the player is in the store.
    advance(1000);
    // The login was made earlier in this test, so the dialog's own time is enough for this share
    // to end. The store now on screen did not ask for it and must leave both budget and card
    // alone.
    ASSERT_TRUE(tapReachable(homePart("fb_share")));
    game().changeScreenTo(screens::StoreScreen);
    advance(kDialog + 60);
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 40]"));
    EXPECT_EQ(part("share_btn").alpha, 1);
}

TEST_F(StoreTest, WithoutFacebookTheCardsDoNothing) {
    // The budget recorded in SetUp outlives the shutdown, so episode 2 is not unlocked again
    // before the [51, 40] check.
    shutdown();
    lurkpaw::setServiceOptions({});
    boot(FixtureScene::bindToShippedLevels);
    advance(5100 + 8200);
    enterFromHome();
    ASSERT_TRUE(tapReachable(part("share_btn")));
    ASSERT_TRUE(tapReachable(part("invite_btn")));
    advance(5000);
    EXPECT_EQ(screenClass(), "StoreScreen");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 40]"));
    EXPECT_EQ(text("note"), "Sharing is not available here") << "not silently";
    EXPECT_EQ(part("share_btn").alpha, 1);
}

// The desktop's Facebook is its web pages: the browser tells nothing back, so each kind of reward
// pays once a day, the day kept in the store.
class DesktopStoreTest : public StoreTest {
public:
    // Replaces the base SetUp without calling it, so the game boots once, straight into desktop
    // mode.
    void SetUp() override {
        lurkpaw::setServiceOptions({false, lurkpaw::FacebookMode::Desktop});
        boot(FixtureScene::bindToShippedLevels);
        advance(5100 + 8200);
        game().unlockEpisodes(1, 40);
    }
    // Goes home first from any other screen, so each call enters a newly made store that has to
    // work out afresh which cards rest.
    void visit() {
        if (screenClass() != "HomeScreen") game().changeScreenTo(screens::HomeScreen);
        advance(1000);
        enterFromHome();
    }
    void tapCard(const std::string& card) {
        ASSERT_TRUE(tapReachable(part(card)));
        advance(100);
    }
    // Moves the day the store remembers back by one, as tomorrow would.
    void yesterday(const std::string& kind) {
        // A day must already be recorded as a string, which proves that the earlier payment stored
        // one. It is then overwritten with a fixed early date, for this kind alone.
        auto day =
            game().lsd().read(lurkpaw::LocallyStoredData::KEY_VALUE, lurkpaw::ShareAllowance::keyFor(kind));
        ASSERT_TRUE(day && day->is_string());
        game().lsd().write(lurkpaw::ShareAllowance::keyFor(kind), "2000-01-01",
                           lurkpaw::LocallyStoredData::KEY_VALUE);
    }
};

TEST_F(DesktopStoreTest, EachKindPaysOnceADayWhateverTheVisitsAndRestarts) {
    visit();
    EXPECT_EQ(text("note"), "");
    tapCard("share_btn");
    EXPECT_EQ(platform.openedUrls().size(), 1u);
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 50]"));
    EXPECT_EQ(text("note"), "Sharing pays again tomorrow");

    visit();  // the same day
    EXPECT_EQ(part("share_btn").alpha, 0.5) << "resting until tomorrow";
    EXPECT_EQ(text("note"), "Sharing pays again tomorrow");
    tapCard("share_btn");
    EXPECT_EQ(platform.openedUrls().size(), 1u) << "a resting card opens nothing";
    tapCard("invite_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 80]")) << "the other kind pays its own once";
    EXPECT_EQ(text("note"), "Sharing and inviting pay again tomorrow");

    // Budgets and paid days both have to come back from storage: the cards rest at once and the
    // total stays at 80.
    restart(FixtureScene::bindToShippedLevels);
    advance(5100 + 8200);
    visit();
    EXPECT_EQ(part("share_btn").alpha, 0.5) << "a restart gives nothing more";
    EXPECT_EQ(part("invite_btn").alpha, 0.5);
    tapCard("share_btn");
    tapCard("invite_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 80]"));

    // Only sharing gets its day moved, so the share card pays again, 80 to 90, while the invite
    // card goes on resting and the note names inviting alone.
    yesterday("share");
    visit();  // the next day, for sharing
    EXPECT_EQ(part("share_btn").alpha, 1);
    EXPECT_EQ(text("note"), "Inviting pays again tomorrow");
    tapCard("share_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 90]"));
}

TEST_F(DesktopStoreTest, APageTheDeviceCouldNotOpenPaysNothing) {
    // The day's payment may be used up only when a page really opens. After two refusals the
    // budget is still 40, and the first page that opens pays 10.
    platform.refuseUrls(true);
    visit();
    tapCard("share_btn");
    tapCard("invite_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 40]"));
    EXPECT_EQ(part("share_btn").alpha, 1) << "still due: it can be tried again";
    platform.refuseUrls(false);
    tapCard("share_btn");
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 50]"));
}

// The simulated Facebook confirms its dialogs: no daily pacing, as on a phone.
TEST_F(StoreTest, ConfirmedSharesPayOnEveryVisit) {
    for (int visit = 0; visit < 2; ++visit) {
        if (visit) {
            ASSERT_TRUE(tapReachable(part("home_btn")));
            advance(1000);
        }
        enterFromHome();
        EXPECT_EQ(text("note"), "");
        useCard("share_btn");
    }
    // Two visits on the same day both pay: 40 + 10 + 10.
    EXPECT_EQ(budgets(), nlohmann::json::parse("[51, 60]"));
}

// Every way into the store shows it drawn, and its ways out lead home, drawn too.
struct Route {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. It takes the base
    // fixture because StoreRouteTest is declared only after this struct.
    void (*enter)(StoreTest&);
    bool byBackKey;
};

class StoreRouteTest : public StoreTest, public ::testing::WithParamInterface<Route> {
public:
    // With one tap left, a single tap on the level spends it and brings up GameOver.
    void loseTheLevel() {
        game().startFromEpisode(0);
        game().clickCount = 1;
        tap(400, 240);
        ASSERT_EQ(screenClass(), "GameOver");
    }
    void tapOnScreen(const std::string& path) {
        ASSERT_TRUE(tapReachable(*static_cast<runtime::MovieClip*>(screen())->child(path)));
    }
    void spendTheNextBudget() {
        // Zero taps recorded for the second episode make the step on from the first one lead to
        // the store instead of a level.
        game().unlockEpisodes(1, 0);
        game().startFromEpisode(0);
        game().loadNextEpisode();
    }
    // Most of the picture is drawn in something other than near-black.
    bool drawn() {
        runtime::Image img = platform.draw(rt(), 0.25);
        size_t lit = 0, n = static_cast<size_t>(img.width) * img.height;
        // Adds 1 for each pixel whose first three bytes sum to more than 90: 30, 30, 30 is not
        // lit, 31, 30, 30 is. The fourth byte is left out.
        for (size_t i = 0; i < n; ++i)
            lit += img.pixels[i * 4] + img.pixels[i * 4 + 1] + img.pixels[i * 4 + 2] > 90;
        // An empty image counts as not drawn. Of 24000 pixels, more than 21600 must be lit.
        return n && lit > n * 9 / 10;
    }
};

TEST_P(StoreRouteTest, LeadsToTheDrawnStoreAndBackHome) {
    GetParam().enter(*this);
    ASSERT_EQ(screenClass(), "StoreScreen");
    advance(100);
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(main().clicks()->visible) << "nothing is charged in the store";
    if (GetParam().byBackKey)
        back();
    else
        tapOnScreen("home_btn");
    EXPECT_EQ(screenClass(), "HomeScreen");
    advance(100);
    EXPECT_TRUE(drawn());
}

// No button can lead to an empty screen: every screen the controller asks for by name is a bound
// class with a drawing.
TEST_F(StoreRouteTest, EveryFixedScreenIsDrawn) {
    // Runs without a parameter although its fixture takes one, so GetParam() must not be called
    // here. The list is kept by hand: a new fixed screen is checked only once it is added.
    for (auto* kind :
         {&screens::TARNLoader, &screens::HomeScreen, &screens::MenuScreen, &screens::GameOver,
          &screens::StoreScreen, &screens::EpisodeComplete, &screens::EndScreen, &screens::CatNDogRain}) {
        SCOPED_TRACE(kind->name);
        EXPECT_TRUE(rt().library().hasClass(kind->name));
        game().changeScreenTo(*kind);
        advance(100);
        EXPECT_EQ(screenClass(), kind->name);
        EXPECT_TRUE(drawn());
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, StoreRouteTest,
                         ::testing::Values(Route{"Home", [](StoreTest& t) { t.enterFromHome(); }, false},
                                           Route{"HomeBack", [](StoreTest& t) { t.enterFromHome(); }, true},
                                           Route{"GameOverStore",
                                                 [](StoreTest& t) {
                                                     // The cast holds because the suite using these
                                                     // routes creates StoreRouteTest objects.
                                                     auto& r = static_cast<StoreRouteTest&>(t);
                                                     r.loseTheLevel();
                                                     r.tapOnScreen("store_btn");
                                                 },
                                                 false},
                                           Route{"GameOverFree",
                                                 [](StoreTest& t) {
                                                     auto& r = static_cast<StoreRouteTest&>(t);
                                                     r.loseTheLevel();
                                                     r.tapOnScreen("free_btn");
                                                 },
                                                 true},
                                           Route{"SpentBudget",
                                                 [](StoreTest& t) {
                                                     static_cast<StoreRouteTest&>(t).spendTheNextBudget();
                                                 },
                                                 false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
