#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace lurkpaw {

// Full-screen adverts. On the desktop there is none ("not supported"), or a simulation that
// receives, shows and dismisses a placeholder so the advert paths can be played.
class AdvertExtension : public runtime::EventDispatcher {
public:
    virtual bool isSupported() const = 0;
    virtual void createInterstitial(const std::string& unitId) = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    virtual void loadInterstitial(bool testing) = 0;

    static inline const std::string RECEIVED = "onReceiveAd";
    static inline const std::string FAILED = "onFailedToReceiveAd";
    static inline const std::string PRESENTED = "onPresentScreen";
    static inline const std::string DISMISSED = "onDismissScreen";
    static inline const std::string LEFT_APPLICATION = "onLeaveApplication";
};

// Facebook login and dialogs. Its events arrive later, never from inside a call. Three kinds
// (makeFacebookExtension): the desktop's web pages, a simulation that scripts and tests steer,
// and none at all.
class FacebookExtension : public runtime::EventDispatcher {
public:
    virtual bool isSupported() const = 0;
    virtual void init(const std::string& appId, const std::string& second) = 0;
    virtual bool isLoggedIn() const = 0;
    virtual void login(const std::string& permissions) = 0;
    virtual void dialogFeed(const std::string& name, const std::string& caption, const std::string& message,
                            const std::string& description, const std::string& link,
                            const std::string& picture) = 0;
    virtual void dialogRequest(const std::string& message, const std::string& title,
                               const std::string& data) = 0;
    // Whether a finished dialog means the player really posted or invited; the desktop's web
    // pages cannot tell, so their rewards are paced (ShareAllowance).
    virtual bool confirmsDialogs() const { return true; }

    static inline const std::string LOGGED_IN = "fbLoggedIn";
    static inline const std::string LOGGED_OUT = "fbLoggedOut";
    static inline const std::string LOGIN_CANCELLED = "fbLoginCancelled";
    static inline const std::string LOGIN_FAILED = "fbLoginFailed";
    static inline const std::string DIALOG_FINISHED = "fbDialogFinished";
    static inline const std::string DIALOG_CANCELLED = "fbDialogCancelled";
    static inline const std::string DIALOG_FAILED = "fbDialogFailed";
    static inline const std::string REQUEST_FAILED = "fbRequestFailed";
    static inline const std::string REQUEST_RESPONSE = "fbRequestResponse";

protected:
    // A call and its arguments, each quoted: `dialogRequest "Lurkpaw is awesome" "Play This Game" ""`.
    static std::string callText(const std::string& call, std::initializer_list<std::string> args = {});
    // The same as a "# facebook ..." trace line.
    static void traceCall(const std::string& call, std::initializer_list<std::string> args = {});
    // Dispatches one of the events above, traced; reportLater does it on a later step.
    void report(const std::string& event);
    void reportLater(const std::string& event, double ms = 0);
};

// Page views and events for the analytics service.
class AnalyticsTracker {
public:
    virtual ~AnalyticsTracker() = default;
    virtual void trackPageview(const std::string& page) = 0;
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label, double value) = 0;
};

enum class FacebookMode {
    Unsupported,  // every share and invite button does nothing
    Desktop,      // the web share and send pages in the player's browser
    Simulated,    // outcomes steered by tests and the script's `fb` command
};

// How the game meets the device: chosen by the command line before the game starts.
struct ServiceOptions {
    bool simulateAdverts = false;
    FacebookMode facebook = FacebookMode::Unsupported;
};
void setServiceOptions(const ServiceOptions& o);
const ServiceOptions& serviceOptions();

std::shared_ptr<AdvertExtension> makeAdvertExtension();
std::shared_ptr<FacebookExtension> makeFacebookExtension();
// Writes to analytics.jsonl in the data folder (and to the trace).
std::unique_ptr<AnalyticsTracker> makeAnalyticsTracker(const std::string& account, const std::string& mode,
                                                       bool visualDebug);

}  // namespace lurkpaw
