#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/services/Services.h"

namespace runtime {
class DisplayObject;
}

namespace lurkpaw {

// Stands in for Facebook so that every path of a share or invitation can be played: logged out
// at first; a login reports after LOGIN_MS, a dialog after DIALOG_MS. When it reports, each takes
// the oldest outcome decided for its kind (the script's `fb` command, tests); undecided: success.
// An open dialog covers the stage and swallows taps, as a device's dialog does.
class SimulatedFacebook : public FacebookExtension {
public:
    enum class Outcome { Ok, Cancel, Fail };
    static constexpr double LOGIN_MS = 500;
    static constexpr double DIALOG_MS = 1000;

    void nextLogin(Outcome o) { m_logins.push_back(o); }
    void nextDialog(Outcome o) { m_dialogs.push_back(o); }
    // Every call so far, as callText gives it ("login \"user_about_me, status_update\"").
    const std::vector<std::string>& calls() const { return m_calls; }
    bool dialogOpen() const { return m_openDialogs > 0; }

    bool isSupported() const override;
    void init(const std::string& appId, const std::string& second) override;
    bool isLoggedIn() const override;
    // A login asked for while one is under way joins it: one outcome for both.
    void login(const std::string& permissions) override;
    void dialogFeed(const std::string& name, const std::string& caption, const std::string& message,
                    const std::string& description, const std::string& link,
                    const std::string& picture) override;
    void dialogRequest(const std::string& message, const std::string& title,
                       const std::string& data) override;

private:
    void note(const std::string& call, std::initializer_list<std::string> args = {}) const;
    static Outcome take(std::deque<Outcome>& decided);
    void openDialog(const std::string& what);
    void closeDialog();

    std::deque<Outcome> m_logins, m_dialogs;
    mutable std::vector<std::string> m_calls;  // the queries are calls too
    bool m_loggedIn = false;
    bool m_loggingIn = false;
    int m_openDialogs = 0;
    std::weak_ptr<runtime::DisplayObject> m_cover;
};

}  // namespace lurkpaw
