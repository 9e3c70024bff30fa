/*
 * Runs the sharing flow against a simulated Facebook extension and a bare dispatcher. The first
 * test follows one request from login to a cancelled dialog, reading the event types that hear()
 * collects in told; the second checks which objects keep the flow alive. Time passes only when the
 * fixture's clock is advanced.
 */
#include "game/app/SharingFlow.h"

#include "game/services/SimulatedFacebook.h"
#include "support/RuntimeFixture.h"

namespace {

using lurkpaw::SharingFlow;
using lurkpaw::SimulatedFacebook;

// The flow on its own: it knows the controller only as an event source, so any dispatcher will
// do, and it holds neither that source nor the extension.
class SharingFlowTest : public testsupport::RuntimeFixture {
protected:
    std::shared_ptr<SimulatedFacebook> fb = runtime::make<SimulatedFacebook>();
    std::shared_ptr<runtime::EventDispatcher> events = runtime::make<runtime::EventDispatcher>();
    std::vector<std::string> told;
    void hear() {
        for (auto* t : {&SharingFlow::LOGGED_IN, &SharingFlow::DIALOG_SUCCESS, &SharingFlow::DIALOG_FAIL})
            events->addListener(*t, [this](runtime::Event& e) { told.push_back(e.type()); });
    }
};

TEST_F(SharingFlowTest, TellsTheLoginAndHowTheDialogEndedOnItsEventSource) {
    auto flow = std::make_shared<SharingFlow>(*fb, *events);
    flow->facebookInit("123456789012345");
    hear();
    // Chosen before the login, because the dialog follows it within the single advance below.
    fb->nextDialog(SimulatedFacebook::Outcome::Cancel);
    flow->fbLogin("fbFriendInvite", lurkpaw::InviteRecord{"m", "t", ""});
    EXPECT_EQ(flow->fbFunction, "fbFriendInvite");
    // Long enough for both simulated delays in a row, with 100 ms to spare.
    rt().advance(SimulatedFacebook::LOGIN_MS + SimulatedFacebook::DIALOG_MS + 100);
    EXPECT_EQ(told, (std::vector<std::string>{"loggedIn", "DialogFail"}));
    EXPECT_EQ(fb->calls().back(), "dialogRequest \"m\" \"t\" \"\"");
    // Once the dialog has ended, even by a cancel, the pending request is cleared.
    EXPECT_TRUE(flow->fbFunction.empty());
    EXPECT_FALSE(flow->fbObject.has_value());
}

TEST_F(SharingFlowTest, IsFreedWithTheExtensionAndTheSourceThatHoldIt) {
    auto flow = std::make_shared<SharingFlow>(*fb, *events);
    flow->facebookInit("123456789012345");
    std::weak_ptr<SharingFlow> watch = flow;
    flow.reset();
    ASSERT_FALSE(watch.expired()) << "the extension's handlers hold it";
    // The fixture's members are the last owners of both.
    fb.reset();
    events.reset();
    EXPECT_TRUE(watch.expired()) << "and nothing else: no cycle";
}

}  // namespace
