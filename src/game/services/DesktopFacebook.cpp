/*
 * Turns the game's Facebook calls into web addresses opened through the runtime, and answers with
 * events sent by reportLater. Both dialogs end in open, which picks the event. Call init before
 * dialogRequest, because the send address contains the app id stored there.
 */
#include "game/services/DesktopFacebook.h"

#include "game/services/Settings.h"
#include "game/services/WebAddress.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

bool DesktopFacebook::isSupported() const {
    traceCall("isSupported");
    return true;
}

void DesktopFacebook::init(const std::string& appId, const std::string& second) {
    traceCall("init", {appId, second});
    m_appId = appId;
}

bool DesktopFacebook::isLoggedIn() const {
    traceCall("isLoggedIn");
    return true;
}

// Nothing is asked of the player; the event lets a caller that waits for a login carry on.
void DesktopFacebook::login(const std::string& permissions) {
    traceCall("login", {permissions});
    reportLater(LOGGED_IN);
}

void DesktopFacebook::dialogFeed(const std::string& name, const std::string& caption,
                                 const std::string& message, const std::string& description,
                                 const std::string& link, const std::string& picture) {
    // All six texts are traced, but only the link shapes the address, with gameWebUrl taking the
    // place of an empty one.
    traceCall("dialogFeed", {name, caption, message, description, link, picture});
    // The share page reads the post's name, picture and text from the linked page itself.
    open(facebookShareAddress(link.empty() ? Settings::get().gameWebUrl : link));
}

void DesktopFacebook::dialogRequest(const std::string& message, const std::string& title,
                                    const std::string& data) {
    traceCall("dialogRequest", {message, title, data});
    open(facebookSendAddress(m_appId, Settings::get().gameWebUrl));
}

void DesktopFacebook::open(const std::string& address) {
    bool handed = runtime::Runtime::current().openUrl(address);
    reportLater(handed ? DIALOG_FINISHED : DIALOG_FAILED);
}

}  // namespace lurkpaw
