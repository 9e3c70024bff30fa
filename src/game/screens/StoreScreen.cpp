#include "game/screens/StoreScreen.h"

#include <cmath>

#include "game/app/GameSingleton.h"
#include "game/core/Listen.h"
#include "game/data/Values.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;

const ChildHandler<StoreScreen> storeButtons[] = {{"home_btn", &StoreScreen::onHome},
                                                  {"share_btn", &StoreScreen::onShare},
                                                  {"invite_btn", &StoreScreen::onInvite}};

constexpr double kDimmed = 0.5;
}  // namespace

StoreScreen::StoreScreen() : Scene("StoreScreen") {}

void StoreScreen::init() {
    listenChildren(*this, this, MouseEvent::CLICK, storeButtons, true);
    listenDialogs(true);
    // Appended to "+", not "+" put in front of a temporary: GCC 12 at -O3 takes that
    // insert for an overlapping copy (a false -Wrestrict, its bug 105651).
    if (auto* t = child<runtime::TextField>("share_btn.taps"))
        t->setText(std::string("+").append(stored("taps_for_share")));
    if (auto* t = child<runtime::TextField>("invite_btn.taps"))
        t->setText(std::string("+").append(stored("taps_for_invite")));
    m_budget = child<runtime::TextField>("budget");
    showBudget();
}

std::string StoreScreen::stored(const std::string& key) const {
    auto v = GameSingleton::getInstance().lsd().read(LocallyStoredData::KEY_VALUE, key);
    return v ? valueText(*v) : "";
}

// The latest unlocked episode and its budget, so the player sees a reward land.
void StoreScreen::showBudget() {
    auto* text = m_budget;
    if (!text) return;
    auto taps = GameSingleton::getInstance().lsd().read(LocallyStoredData::KEY_VALUE, "ep_taps");
    if (!taps || !taps->is_array() || taps->empty()) {
        text->setText("");
        return;
    }
    text->setText("Episode " + std::to_string(taps->size()) + ": " + numberText(asNumber(taps->back())) +
                  " taps");
}

void StoreScreen::listenDialogs(bool on) {
    auto& game = GameSingleton::getInstance();
    if (on) {
        game.addEventListener(GameSingleton::DIALOG_SUCCESS, this, &StoreScreen::onDialogSuccess);
        game.addEventListener(GameSingleton::DIALOG_FAIL, this, &StoreScreen::onDialogFail);
    } else {
        game.removeEventListener(GameSingleton::DIALOG_SUCCESS, this, &StoreScreen::onDialogSuccess);
        game.removeEventListener(GameSingleton::DIALOG_FAIL, this, &StoreScreen::onDialogFail);
    }
}

void StoreScreen::removeListeners() {
    listenChildren(*this, this, MouseEvent::CLICK, storeButtons, false);
    listenDialogs(false);
}

// Left any way (home, the back key): a dialog that ends afterwards was not made here.
void StoreScreen::removed() {
    if (GameSingleton::exists()) listenDialogs(false);  // not at the end of the run
}

void StoreScreen::onHome(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().changeScreenTo(screens::HomeScreen);
}

void StoreScreen::onShare(runtime::Event&) {
    fb_action = "share";
    GameSingleton::getInstance().fbLogin("fbPostFeed", ShareRecord::standard());
}

void StoreScreen::onInvite(runtime::Event&) {
    fb_action = "invite";
    GameSingleton::getInstance().fbLogin("fbFriendInvite",
                                         InviteRecord{"Lurkpaw is awesome", "Play This Game", ""});
}

void StoreScreen::onDialogSuccess(runtime::Event&) {
    // Nothing asked for on this visit: the dialog belongs to another screen.
    if (fb_action.empty()) return;
    bool share = fb_action == "share";
    // Each button pays once a visit, however many dialogs it opened.
    bool& rewarded = share ? m_shareRewarded : m_inviteRewarded;
    auto* button = childOrNull(share ? "share_btn" : "invite_btn");
    if (!button || rewarded) return;
    rewarded = true;
    double reward =
        asNumber(GameSingleton::getInstance()
                     .lsd()
                     .read(LocallyStoredData::KEY_VALUE, share ? "taps_for_share" : "taps_for_invite")
                     .value_or(Value()));
    if (std::isnan(reward)) reward = 0;
    button->alpha = kDimmed;
    button->removeEventListener(MouseEvent::CLICK, this,
                                share ? &StoreScreen::onShare : &StoreScreen::onInvite);
    // Dead to the finger too: it no longer shows itself pressed.
    if (auto* clip = dynamic_cast<runtime::DisplayObjectContainer*>(button)) clip->mouseChildren = false;
    GameSingleton::getInstance().giveFreeTaps(reward);
    showBudget();
    if (++evtCount == 2) listenDialogs(false);
}

// A cancelled or failed dialog changes nothing: the button stays live.
void StoreScreen::onDialogFail(runtime::Event&) {}

}  // namespace lurkpaw
