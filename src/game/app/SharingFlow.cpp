/*
 * Runs a share or an invite through the Facebook extension, logging the player in first when
 * needed. A request made while logged out is kept in fbFunction and fbObject, and the login event,
 * passed on through m_events, brings it back to runFacebook. The end of a dialog clears the
 * request and is announced as success or failure. facebookInit has to run first, since until then
 * fbLogin does nothing.
 */
#include "game/app/SharingFlow.h"

#include "game/services/Services.h"

namespace lurkpaw {

void SharingFlow::facebookInit(const std::string& appId) {
    // Without support m_available is not set here and no handlers are added.
    if (!m_fb.isSupported()) return;
    m_available = true;
    m_fb.init(appId, "");
    for (auto* type :
         {&FacebookExtension::LOGGED_IN, &FacebookExtension::LOGGED_OUT, &FacebookExtension::LOGIN_CANCELLED,
          &FacebookExtension::LOGIN_FAILED, &FacebookExtension::DIALOG_FINISHED,
          &FacebookExtension::DIALOG_CANCELLED, &FacebookExtension::DIALOG_FAILED,
          &FacebookExtension::REQUEST_FAILED, &FacebookExtension::REQUEST_RESPONSE})
        m_fb.addEventListener(*type, this, &SharingFlow::onFacebookEvent);
    m_events.addEventListener(LOGGED_IN, this, &SharingFlow::onLoggedIn);
}

void SharingFlow::fbLogin(const std::string& fbFun, const FbObject& fbObj) {
    if (!m_available) return;
    if (!m_fb.isLoggedIn()) {
        // Remembered first: a login that reports at once still finds what it is for.
        fbFunction = fbFun;
        fbObject = fbObj;
        m_fb.login("user_about_me, status_update");
        return;
    }
    // Already logged in: the dialog opens at once and nothing is remembered.
    runFacebook(fbFun, fbObj);
}

void SharingFlow::runFacebook(const std::string& fun, const FbObject& obj) {
    // Name and record type must agree: "fbPostFeed" with an InviteRecord opens nothing.
    if (fun == "fbPostFeed" && std::holds_alternative<ShareRecord>(obj))
        fbPostFeed(std::get<ShareRecord>(obj));
    if (fun == "fbFriendInvite" && std::holds_alternative<InviteRecord>(obj))
        fbFriendInvite(std::get<InviteRecord>(obj));
}

void SharingFlow::onLoggedIn(runtime::Event&) {
    if (!fbFunction.empty() && fbObject) runFacebook(fbFunction, *fbObject);
}

void SharingFlow::fbPostFeed(const ShareRecord& r) {
    m_fb.dialogFeed(r.gameName, r.fbCaption, r.fbMessage, r.fbDescription, r.url, r.imgUrl);
}

void SharingFlow::fbFriendInvite(const InviteRecord& r) {
    m_fb.dialogRequest(r.fbMessage, r.fbTitle, r.fbData);
}

void SharingFlow::onFacebookEvent(runtime::Event& e) {
    const std::string& t = e.type();
    if (t == FacebookExtension::LOGGED_IN) {
        m_events.dispatchEvent(LOGGED_IN);
    } else if (t == FacebookExtension::DIALOG_FINISHED) {
        // Cleared before the dispatch, so a request that a listener makes in answer is not wiped.
        fbFunction.clear();
        fbObject.reset();
        m_events.dispatchEvent(DIALOG_SUCCESS);
    } else if (t == FacebookExtension::DIALOG_CANCELLED || t == FacebookExtension::DIALOG_FAILED) {
        fbFunction.clear();
        fbObject.reset();
        m_events.dispatchEvent(DIALOG_FAIL);
    }
}

}  // namespace lurkpaw
