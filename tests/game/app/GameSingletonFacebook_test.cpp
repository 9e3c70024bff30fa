/*
 * Drives the controller's share and invite requests against the simulated, the desktop and the
 * unsupported Facebook extension. A request goes in through fbLogin; if nobody is logged in it
 * waits in sharing() while the login runs, then opens its dialog, and the end of the dialog comes
 * back as a success or fail event that the fixture collects in outcomes. Time moves only through
 * advance(), so each test steps just past a login or a dialog and looks at the state in between.
 * The simulated extension keeps a log of its calls, which shows what was asked of it and in what
 * order.
 */
#include <algorithm>

#include "game/app/GameSingleton.h"
#include "game/services/DesktopFacebook.h"
#include "game/services/Services.h"
#include "game/services/Settings.h"
#include "game/services/SimulatedFacebook.h"
#include "game/services/WebAddress.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::FacebookMode;
using lurkpaw::GameSingleton;
using lurkpaw::InviteRecord;
using lurkpaw::ShareRecord;
using Outcome = lurkpaw::SimulatedFacebook::Outcome;
// Both lengths come from the simulation itself; the tests add 30 ms or more to be surely past the
// end of a step.
constexpr double kLogin = lurkpaw::SimulatedFacebook::LOGIN_MS;
constexpr double kDialog = lurkpaw::SimulatedFacebook::DIALOG_MS;

// The controller's Facebook work on the home screen, with the extension the mode gives.
class FacebookTest : public testsupport::GameFixture {
protected:
    // The mode is set before the boot so that the game comes up with that extension. The listeners
    // are added once the splash is over, so outcomes holds only what the test itself causes.
    void bootWith(FacebookMode mode) {
        lurkpaw::setServiceOptions({false, mode});
        boot();
        advance(5100);
        for (const std::string* t : {&GameSingleton::DIALOG_SUCCESS, &GameSingleton::DIALOG_FAIL})
            game().addListener(*t, [this](runtime::Event& e) { outcomes.push_back(e.type()); });
    }
    // The cast to a reference throws std::bad_cast for another extension, so this and actions()
    // are for tests booted with FacebookMode::Simulated.
    lurkpaw::SimulatedFacebook& sim() { return dynamic_cast<lurkpaw::SimulatedFacebook&>(game().facebook()); }
    // The logins and dialogs asked of the extension, in order.
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        // "dialog" takes in both dialogFeed and dialogRequest, while set-up calls such as init are
        // left out.
        for (auto& c : sim().calls())
            if (c.rfind("login", 0) == 0 || c.rfind("dialog", 0) == 0) out.push_back(c);
        return out;
    }
    static ShareRecord record(const std::string& caption) {
        return {"Lurkpaw", caption, "msg", "desc", "https://x.y/?a=1", "img.png"};
    }
    // The log line expected for record(caption); the fixed fields here must match the ones there.
    static std::string feed(const std::string& caption) {
        return "dialogFeed \"Lurkpaw\" \"" + caption + "\" \"msg\" \"desc\" \"https://x.y/?a=1\" \"img.png\"";
    }
    static inline const std::string kLoginCall = "login \"user_about_me, status_update\"";
    static inline const std::string kInviteCall =
        "dialogRequest \"Lurkpaw is awesome\" \"Play This Game\" \"\"";
    static inline const InviteRecord kInvite{"Lurkpaw is awesome", "Play This Game", ""};
    std::vector<std::string> outcomes;
};

TEST_F(FacebookTest, SetUpOnceWithTheApplicationId) {
    bootWith(FacebookMode::Simulated);
    ASSERT_FALSE(sim().calls().empty());
    EXPECT_EQ(sim().calls()[0], "isSupported");
    EXPECT_EQ(sim().calls()[1], "init \"" + lurkpaw::Settings::get().facebookAppId + "\" \"\"");
    // Counting the very line found at index 1 shows that nothing later in the boot repeated it.
    EXPECT_EQ(std::count(sim().calls().begin(), sim().calls().end(), sim().calls()[1]), 1);
}

TEST_F(FacebookTest, AShareWhileLoggedOutLogsInThenOpensTheFeedWithTheRecordOfTheTap) {
    bootWith(FacebookMode::Simulated);
    game().fbLogin("fbPostFeed", record("first"));
    EXPECT_EQ(actions(), (std::vector<std::string>{kLoginCall}));
    EXPECT_EQ(game().sharing().fbFunction, "fbPostFeed");
    // The dialog opens as soon as the login ends, so 30 ms later it is open but not finished. The
    // request must still be held then, and is cleared along with its object only after the further
    // kDialog + 30.
    advance(kLogin + 30);
    EXPECT_EQ(actions(), (std::vector<std::string>{kLoginCall, feed("first")}));
    EXPECT_TRUE(outcomes.empty()) << "the dialog is still open";
    EXPECT_EQ(game().sharing().fbFunction, "fbPostFeed") << "remembered until the dialog ends";
    advance(kDialog + 30);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"DialogSuccess"}));
    EXPECT_TRUE(game().sharing().fbFunction.empty());
    EXPECT_FALSE(game().sharing().fbObject.has_value());

    // Logged in now: the next one opens at once, with no login.
    game().fbLogin("fbFriendInvite", kInvite);
    // No time has passed since the request, so the dialog must have been opened from inside
    // fbLogin. The single login in the whole log is the one from the first share.
    auto asked = actions();
    EXPECT_EQ(asked.back(), kInviteCall);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), kLoginCall), 1);
    EXPECT_TRUE(game().sharing().fbFunction.empty()) << "nothing waits";
}

TEST_F(FacebookTest, ASecondRequestBeforeTheLoginCompletesReplacesTheFirst) {
    bootWith(FacebookMode::Simulated);
    game().fbLogin("fbPostFeed", record("first"));
    advance(kLogin / 2);
    game().fbLogin("fbFriendInvite", kInvite);
    // Long enough for a full login counted from the second request and a dialog after it, so a
    // second dialog or outcome would have shown up by now.
    advance(kLogin + kDialog + 60);
    EXPECT_EQ(actions(), (std::vector<std::string>{kLoginCall, kLoginCall, kInviteCall}))
        << "one login under way, and only the second dialog";
    EXPECT_EQ(outcomes, (std::vector<std::string>{"DialogSuccess"}));
}

TEST_F(FacebookTest, AFailedLoginOpensNothingAndKeepsTheRequestForTheNextLogin) {
    bootWith(FacebookMode::Simulated);
    for (Outcome how : {Outcome::Cancel, Outcome::Fail}) {
        sim().nextLogin(how);
        game().fbLogin("fbPostFeed", record("kept"));
        advance(kLogin + kDialog + 60);
        EXPECT_EQ(actions().back(), kLoginCall) << "no dialog";
        EXPECT_TRUE(outcomes.empty()) << "the screens hear nothing";
        // Unlike a cancelled dialog, a failed login leaves the request in place.
        EXPECT_EQ(game().sharing().fbFunction, "fbPostFeed");
    }
    // A login that succeeds later (the extension may report one by itself) runs what waits.
    game().facebook().dispatchEvent(lurkpaw::FacebookExtension::LOGGED_IN);
    // Checked without advancing: the waiting request runs while the event is being dispatched.
    EXPECT_EQ(actions().back(), feed("kept"));
}

TEST_F(FacebookTest, ACancelledOrFailedDialogSendsDialogFailAndForgetsTheRequest) {
    bootWith(FacebookMode::Simulated);
    // Outcomes queue up and are used one per dialog. The third round finds the queue empty and
    // falls back to success, hence fail, fail, success.
    sim().nextDialog(Outcome::Cancel);
    sim().nextDialog(Outcome::Fail);
    for (int i = 0; i < 3; ++i) {
        game().fbLogin("fbPostFeed", record("again"));
        advance(kLogin + kDialog + 60);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"DialogFail", "DialogFail", "DialogSuccess"}));
    EXPECT_TRUE(game().sharing().fbFunction.empty());
}

// Listeners registered when the event reaches the controller all hear it; one added meanwhile
// hears the next one.
TEST_F(FacebookTest, DialogSuccessReachesEveryListenerRegisteredAtThatMoment) {
    bootWith(FacebookMode::Simulated);
    std::vector<std::string> heard;
    game().addListener(GameSingleton::DIALOG_SUCCESS, [&](runtime::Event&) {
        heard.push_back("a");
        game().addListener(GameSingleton::DIALOG_SUCCESS, [&](runtime::Event&) { heard.push_back("late"); });
    });
    game().addListener(GameSingleton::DIALOG_SUCCESS, [&](runtime::Event&) { heard.push_back("b"); });
    game().fbLogin("fbPostFeed", record("x"));
    advance(kLogin + kDialog + 60);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"DialogSuccess"}));
}

TEST_F(FacebookTest, AnOpenDialogCoversTheGameAndTakesItsTaps) {
    bootWith(FacebookMode::Simulated);
    game().fbLogin("fbPostFeed", record("x"));
    advance(kLogin + 30);
    ASSERT_TRUE(sim().dialogOpen());
    // This copy of the pointer keeps the cover alive after it leaves the stage, so its parent can
    // still be checked at the end.
    auto cover = rt().stage().children().back();
    EXPECT_EQ(cover->className(), "FacebookDialog");
    // The tap may land on something inside the cover, so the loop climbs the parents until it
    // meets the cover. Ending on null would mean the tap reached the game underneath.
    auto* hit = rt().stage().tapTarget({44, 440});  // the home screen's share button
    while (hit && hit != cover.get()) hit = hit->parent();
    EXPECT_EQ(hit, cover.get()) << "covered";
    advance(kDialog);
    EXPECT_FALSE(sim().dialogOpen());
    EXPECT_EQ(cover->parent(), nullptr);
}

TEST_F(FacebookTest, WithoutFacebookShareAndInviteDoNothing) {
    bootWith(FacebookMode::Unsupported);
    game().fbLogin("fbPostFeed", ShareRecord::standard());
    game().fbLogin("fbFriendInvite", kInvite);
    advance(5000);
    // The request is dropped and not stored, so no later login could run it.
    EXPECT_TRUE(game().sharing().fbFunction.empty());
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(platform.openedUrls().empty());
}

// The desktop opens Facebook's web pages; the browser tells nothing back, so a page handed over
// is a finished dialog.
TEST_F(FacebookTest, OnTheDesktopTheDialogsAreWebPagesInTheBrowser) {
    bootWith(FacebookMode::Desktop);
    const auto& s = lurkpaw::Settings::get();
    game().fbLogin("fbPostFeed", ShareRecord::standard());
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(platform.openedUrls().size(), 1u) << "logged in from the start: no login";
    EXPECT_EQ(platform.openedUrls()[0], lurkpaw::facebookShareAddress(s.gameWebUrl));
    EXPECT_TRUE(outcomes.empty()) << "reported later, not from inside the call";
    advance(30);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"DialogSuccess"}));

    game().fbLogin("fbFriendInvite", kInvite);
    ASSERT_EQ(platform.openedUrls().size(), 2u);
    EXPECT_EQ(platform.openedUrls()[1], lurkpaw::facebookSendAddress(s.facebookAppId, s.gameWebUrl));
    // The invite's page was handed over before this, so its success still arrives. The advance
    // below delivers both results, the invite's and then that of the refused share.
    platform.refuseUrls(true);
    game().fbLogin("fbPostFeed", ShareRecord::standard());
    advance(30);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"DialogSuccess", "DialogSuccess", "DialogFail"}))
        << "a page the device could not open is a failed dialog";
}

}  // namespace
