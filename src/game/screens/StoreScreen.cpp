#include "game/screens/StoreScreen.h"

#include <cmath>

#include "game/app/GameSingleton.h"
#include "game/core/Listen.h"
#include "game/data/Values.h"
#include "game/services/Services.h"
#include "game/services/ShareAllowance.h"
#include "runtime/Runtime.h"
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
    showNote("");
    if (paced()) {
        ShareAllowance allowance = todaysAllowance();
        if (!allowance.due("share")) spent("share");
        if (!allowance.due("invite")) spent("invite");
    }
}

bool StoreScreen::paced() const {
    auto& game = GameSingleton::getInstance();
    return game.facebookAvailable() && !game.facebook().confirmsDialogs();
}

void StoreScreen::showNote(const std::string& text) {
    if (auto* note = child<runtime::TextField>("note")) note->setText(text);
}

// A kind paid today: its button rests until tomorrow, and the note says so.
void StoreScreen::spent(const std::string& kind) {
    bool share = kind == "share";
    (share ? m_shareSpentToday : m_inviteSpentToday) = true;
    closeButton(share);
    showNote(m_shareSpentToday && m_inviteSpentToday ? "Sharing and inviting pay again tomorrow"
             : m_shareSpentToday                     ? "Sharing pays again tomorrow"
                                                     : "Inviting pays again tomorrow");
}

// Dimmed and dead, to the finger too: it no longer shows itself pressed.
void StoreScreen::closeButton(bool share) {
    auto* button = getChildByName(share ? "share_btn" : "invite_btn");
    if (!button) return;
    button->alpha = kDimmed;
    button->removeEventListener(MouseEvent::CLICK, this,
                                share ? &StoreScreen::onShare : &StoreScreen::onInvite);
    if (auto* clip = dynamic_cast<runtime::DisplayObjectContainer*>(button)) clip->mouseChildren = false;
}

ShareAllowance StoreScreen::todaysAllowance() const {
    return {GameSingleton::getInstance().lsd(),
            ShareAllowance::dayOf(runtime::Runtime::current().epochNowMs())};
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
        listenTo(game, GameSingleton::DIALOG_SUCCESS, &StoreScreen::onDialogSuccess);
        listenTo(game, GameSingleton::DIALOG_FAIL, &StoreScreen::onDialogFail);
    } else {
        stopListening(game, GameSingleton::DIALOG_SUCCESS, &StoreScreen::onDialogSuccess);
        stopListening(game, GameSingleton::DIALOG_FAIL, &StoreScreen::onDialogFail);
    }
}

void StoreScreen::removeListeners() {
    listenChildren(*this, this, MouseEvent::CLICK, storeButtons, false);
    listenDialogs(false);
}

void StoreScreen::onHome(runtime::Event&) {
    removeListeners();
    GameSingleton::getInstance().changeScreenTo(screens::HomeScreen);
}

// Without Facebook the buttons would do nothing at all; they say why instead.
void StoreScreen::onShare(runtime::Event&) {
    if (!GameSingleton::getInstance().facebookAvailable()) return showNote("Sharing is not available here");
    fb_action = "share";
    GameSingleton::getInstance().fbLogin("fbPostFeed", ShareRecord::standard());
}

void StoreScreen::onInvite(runtime::Event&) {
    if (!GameSingleton::getInstance().facebookAvailable()) return showNote("Sharing is not available here");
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
    auto* button = getChildByName(share ? "share_btn" : "invite_btn");
    if (!button || rewarded) return;
    rewarded = true;
    double reward =
        asNumber(GameSingleton::getInstance()
                     .lsd()
                     .read(LocallyStoredData::KEY_VALUE, share ? "taps_for_share" : "taps_for_invite")
                     .value_or(Value()));
    if (std::isnan(reward)) reward = 0;
    closeButton(share);
    if (paced()) {
        todaysAllowance().spend(fb_action);
        spent(fb_action);
    }
    GameSingleton::getInstance().giveFreeTaps(reward);
    showBudget();
    if (++evtCount == 2) listenDialogs(false);
}

// A cancelled or failed dialog changes nothing: the button stays live.
void StoreScreen::onDialogFail(runtime::Event&) {}

}  // namespace lurkpaw
