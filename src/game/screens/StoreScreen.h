#pragma once

#include <string>

#include "game/core/Scene.h"

namespace runtime {
class TextField;
}

namespace lurkpaw {

class ShareAllowance;

// Free taps: a Facebook share and a friend invitation, each rewarded once a visit with taps
// for the latest unlocked episode (once a day where the dialog cannot be confirmed, the
// desktop's web pages). Leads back only to the home screen.
class StoreScreen : public Scene {
public:
    StoreScreen();

    // Which dialog the player asked for last ("share" or "invite"); it decides the reward.
    std::string fb_action;
    // Rewarded dialogs on this visit.
    int evtCount = 0;

    // Button handlers.
    void onHome(runtime::Event&);
    void onShare(runtime::Event&);
    void onInvite(runtime::Event&);

private:
    void init() override;
    void onDialogSuccess(runtime::Event&);
    void onDialogFail(runtime::Event&);
    void listenDialogs(bool on);
    void removeListeners();
    std::string stored(const std::string& key) const;
    void showBudget();
    // Where the rewards are paced: a kind paid today is dimmed and dead, and the note says when
    // it pays again.
    bool paced() const;
    void spent(const std::string& kind);
    void showNote(const std::string& text);
    void closeButton(bool share);
    ShareAllowance todaysAllowance() const;

    runtime::TextField* m_budget = nullptr;
    bool m_shareRewarded = false;
    bool m_inviteRewarded = false;
    bool m_shareSpentToday = false;
    bool m_inviteSpentToday = false;
};

}  // namespace lurkpaw
