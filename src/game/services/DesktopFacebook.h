#pragma once

#include <string>

#include "game/services/Services.h"

namespace lurkpaw {

// Facebook on a desktop: its web pages in the player's browser. The share page stands in for
// the feed dialog and the send page for the request dialog. The browser tells nothing back, so
// a page handed to it counts as a finished dialog and one it could not take as a failed one.
class DesktopFacebook : public FacebookExtension {
public:
    bool isSupported() const override;
    void init(const std::string& appId, const std::string& second) override;
    // The browser holds the player's Facebook session, not the game: always logged in.
    bool isLoggedIn() const override;
    void login(const std::string& permissions) override;
    void dialogFeed(const std::string& name, const std::string& caption, const std::string& message,
                    const std::string& description, const std::string& link,
                    const std::string& picture) override;
    void dialogRequest(const std::string& message, const std::string& title,
                       const std::string& data) override;
    bool confirmsDialogs() const override { return false; }

private:
    void open(const std::string& address);
    std::string m_appId;
};

}  // namespace lurkpaw
