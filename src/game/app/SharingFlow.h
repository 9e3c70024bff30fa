#pragma once

#include <optional>
#include <string>
#include <variant>

#include "runtime/events/EventDispatcher.h"

namespace lurkpaw {

class FacebookExtension;

struct ShareRecord {
    std::string gameName, fbCaption, fbMessage, fbDescription, url, imgUrl;
    // The standard share payload most screens send (defined with the controller, whose
    // game_web_url it carries).
    static ShareRecord standard();
};
struct InviteRecord {
    std::string fbMessage, fbTitle, fbData;
};
using FbObject = std::variant<ShareRecord, InviteRecord>;

// Sharing on Facebook: logs the player in when needed, remembers what was asked for until the
// login succeeds, opens the feed or request dialog, and tells how it ended by the plain events
// "DialogSuccess" and "DialogFail" on `events` (the controller, where the screens listen).
// It knows the controller only as that event source, so the controller can own it.
class SharingFlow : public runtime::Object {
public:
    SharingFlow(FacebookExtension& fb, runtime::EventDispatcher& events) : m_fb(fb), m_events(events) {}

    // Set-up, once: nothing more happens on a device without the extension.
    void facebookInit(const std::string& appId);
    bool available() const { return m_available; }
    void fbLogin(const std::string& fbFun, const FbObject& fbObj);
    void fbPostFeed(const ShareRecord& r);
    void fbFriendInvite(const InviteRecord& r);
    void onFacebookEvent(runtime::Event& e);

    // What waits for a login: the operation's name and its record.
    std::string fbFunction;
    std::optional<FbObject> fbObject;

    static inline const std::string LOGGED_IN = "loggedIn";
    static inline const std::string DIALOG_SUCCESS = "DialogSuccess";
    static inline const std::string DIALOG_FAIL = "DialogFail";

private:
    void onLoggedIn(runtime::Event&);
    void runFacebook(const std::string& fun, const FbObject& obj);

    FacebookExtension& m_fb;
    runtime::EventDispatcher& m_events;
    bool m_available = false;
};

}  // namespace lurkpaw
