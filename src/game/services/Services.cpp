/*
 * Builds the advert, Facebook and analytics services the game runs with, and holds the helpers
 * shared by the Facebook kinds. The factories read the stored options when called, so
 * setServiceOptions affects only objects made after it. Adverts and Facebook answer through
 * dispatched events, often from a timer that keeps the object alive, while analytics just writes
 * records.
 */
#include "game/services/Services.h"

#include <nlohmann/json.hpp>

#include "game/data/Values.h"
#include "game/services/DesktopFacebook.h"
#include "game/services/SimulatedFacebook.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

namespace {

// A local static is built on first use, so the options are ready whatever the start-up order.
// Until they are set, the defaults apply: no simulated adverts and no Facebook.
ServiceOptions& options() {
    static ServiceOptions o;
    return o;
}

// Accepts each call but dispatches nothing, so code that would wait for RECEIVED or DISMISSED has
// to ask isSupported first.
class UnsupportedAdverts : public AdvertExtension {
public:
    bool isSupported() const override { return false; }
    void createInterstitial(const std::string&) override {}
    bool isInterstitialReady() const override { return false; }
    void showInterstitial() override {}
    void loadInterstitial(bool) override {}
};

// Stands in for a real advert network: an advert "arrives" half a second after it is asked
// for, shows as a full-screen placeholder for 1.5 s that swallows taps, then is dismissed.
class SimulatedAdverts : public AdvertExtension {
public:
    bool isSupported() const override { return true; }
    // Creating also fetches the first advert, so loadInterstitial is needed only for later ones.
    void createInterstitial(const std::string& unitId) override {
        runtime::Console::trace("advert create " + unitId);
        fetch();
    }
    bool isInterstitialReady() const override { return m_ready; }
    void showInterstitial() override {
        // With no advert ready the call does nothing and no event follows. Clearing the flag below
        // means a received advert is shown once, and the next show needs another fetch.
        if (!m_ready) return;
        m_ready = false;
        auto& rt = runtime::Runtime::current();
        runtime::Console::trace("advert shown");
        m_shown = rt.library().knows("AdvertPlaceholder") ? rt.library().create("AdvertPlaceholder")
                                                          : placeholderText();
        m_shown->addListener(runtime::MouseEvent::CLICK, [](runtime::Event& e) { e.stopPropagation(); });
        rt.stage().addChild(m_shown);
        dispatchEvent(PRESENTED);
        // The timer owns a reference, so the placeholder is still taken down if the game drops
        // this object within the 1500 ms. shared_from_this needs an object held by a shared_ptr,
        // which is why the factory uses runtime::make.
        auto self = std::static_pointer_cast<SimulatedAdverts>(shared_from_this());
        rt.setTimeout(1500, [self] { self->dismiss(); });
    }
    void loadInterstitial(bool testing) override {
        runtime::Console::trace(std::string("advert load testing=") + (testing ? "true" : "false"));
        fetch();
    }

private:
    static std::shared_ptr<runtime::DisplayObject> placeholderText() {
        auto t = runtime::make<runtime::TextField>();
        runtime::TextStyle st;
        st.size = 32;
        st.width = 800;
        st.height = 480;
        st.align = runtime::TextAlign::Center;
        st.color = 0xffffff;
        st.outline = 3;
        t->setStyle(st);
        t->setText("\n\n\nAdvert (simulated)");
        // Lets the text receive the clicks that showInterstitial's listener then stops.
        t->mouseEnabled = true;
        return t;
    }
    // Requests are not merged: two made 100 ms apart dispatch RECEIVED at 500 and 600 ms. Both set
    // the same flag, so they allow a single show unless one happens in between.
    void fetch() {
        auto self = std::static_pointer_cast<SimulatedAdverts>(shared_from_this());
        runtime::Runtime::current().setTimeout(500, [self] {
            // Set before the event, so a RECEIVED handler can show the advert at once.
            self->m_ready = true;
            runtime::Console::trace("advert received");
            self->dispatchEvent(RECEIVED);
        });
    }
    void dismiss() {
        // The placeholder may already have left the stage, hence the test for a parent. It is gone
        // before DISMISSED goes out, so handlers find the stage clear of it.
        if (m_shown && m_shown->parent()) m_shown->parent()->removeChild(m_shown.get());
        m_shown.reset();
        runtime::Console::trace("advert dismissed");
        dispatchEvent(DISMISSED);
    }
    bool m_ready = false;
    std::shared_ptr<runtime::DisplayObject> m_shown;
};

// Never logged in, and login brings no event, so a caller must not wait for one.
class UnsupportedFacebook : public FacebookExtension {
public:
    bool isSupported() const override { return false; }
    void init(const std::string&, const std::string&) override {}
    bool isLoggedIn() const override { return false; }
    void login(const std::string&) override {}
    void dialogFeed(const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&, const std::string&) override {}
    void dialogRequest(const std::string&, const std::string&, const std::string&) override {}
};

class JsonlAnalytics : public AnalyticsTracker {
public:
    JsonlAnalytics(std::string account, std::string mode)
        : m_account(std::move(account)), m_mode(std::move(mode)) {}
    void trackPageview(const std::string& page) override {
        nlohmann::json j{{"kind", "page"}, {"page", page}, {"time", now()}};
        send(j, "analytics page " + page);
    }
    // A missing label and a NaN value are both stored as null, since JSON has no NaN, and traced
    // as a dash. Category "menu" and action "open" with neither give the trace "analytics event
    // menu open - -".
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, double value) override {
        nlohmann::json j{{"kind", "event"}, {"category", category}, {"action", action}};
        j["label"] = label ? nlohmann::json(*label) : nlohmann::json(nullptr);
        j["value"] = std::isnan(value) ? nlohmann::json(nullptr) : nlohmann::json(value);
        j["time"] = now();
        send(j, "analytics event " + category + " " + action + " " + (label ? *label : "-") + " " +
                    (std::isnan(value) ? "-" : numberText(value)));
    }

private:
    static double now() { return runtime::Runtime::current().now(); }
    void send(nlohmann::json& j, const std::string& trace) {
        // Added here so that page and event records both carry the account.
        j["account"] = m_account;
        runtime::Console::trace(trace);
        runtime::Runtime::current().appendDataFile("analytics.jsonl", jsonText(j));
    }
    std::string m_account;
    std::string m_mode;
};

}  // namespace

std::string FacebookExtension::callText(const std::string& call, std::initializer_list<std::string> args) {
    std::string line = call;
    for (auto& a : args) line += " \"" + a + "\"";
    return line;
}

void FacebookExtension::traceCall(const std::string& call, std::initializer_list<std::string> args) {
    // Skips building the text when tracing is off.
    if (runtime::Console::tracing()) runtime::Console::trace("facebook " + callText(call, args));
}

// Dispatches at once, so call it from a timer callback; called directly inside a service method,
// the event would reach the caller before that method returns.
void FacebookExtension::report(const std::string& event) {
    runtime::Console::trace("facebook event " + event);
    dispatchEvent(event);
}

// Even with 0 ms the event goes through a timer. The name is captured by value because the
// caller's string may be gone by then.
void FacebookExtension::reportLater(const std::string& event, double ms) {
    auto self = std::static_pointer_cast<FacebookExtension>(shared_from_this());
    runtime::Runtime::current().setTimeout(ms, [self, event] { self->report(event); });
}

void setServiceOptions(const ServiceOptions& o) {
    options() = o;
}
const ServiceOptions& serviceOptions() {
    return options();
}

std::shared_ptr<AdvertExtension> makeAdvertExtension() {
    if (options().simulateAdverts) return runtime::make<SimulatedAdverts>();
    return runtime::make<UnsupportedAdverts>();
}

std::shared_ptr<FacebookExtension> makeFacebookExtension() {
    // Without a default case, compilers can warn when a new mode is not handled. Unsupported
    // leaves the switch for the final return, which also covers a value outside the enum.
    switch (options().facebook) {
        case FacebookMode::Desktop:
            return runtime::make<DesktopFacebook>();
        case FacebookMode::Simulated:
            return runtime::make<SimulatedFacebook>();
        case FacebookMode::Unsupported:
            break;
    }
    return runtime::make<UnsupportedFacebook>();
}

std::unique_ptr<AnalyticsTracker> makeAnalyticsTracker(const std::string& account, const std::string& mode,
                                                       bool) {
    // The caller is the sole owner: the tracker starts no timers that would need to share it.
    return std::make_unique<JsonlAnalytics>(account, mode);
}

}  // namespace lurkpaw
