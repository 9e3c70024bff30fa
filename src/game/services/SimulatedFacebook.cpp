/*
 * Plays Facebook's part with timers: a login or dialog call is noted, waits its fixed time, then
 * takes an outcome from its queue and reports the matching event. Logins and dialogs have separate
 * queues, so deciding one never shifts the other. The pending timers share ownership of the
 * object, which must therefore be held by a shared_ptr before either is called.
 */
#include "game/services/SimulatedFacebook.h"

#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

namespace lurkpaw {

void SimulatedFacebook::note(const std::string& call, std::initializer_list<std::string> args) const {
    m_calls.push_back(callText(call, args));
    traceCall(call, args);
}

// With Cancel and Fail queued, the first call gets Cancel, the second Fail and the third Ok.
SimulatedFacebook::Outcome SimulatedFacebook::take(std::deque<Outcome>& decided) {
    if (decided.empty()) return Outcome::Ok;
    Outcome o = decided.front();
    decided.pop_front();
    return o;
}

bool SimulatedFacebook::isSupported() const {
    note("isSupported");
    return true;
}

void SimulatedFacebook::init(const std::string& appId, const std::string& second) {
    note("init", {appId, second});
}

bool SimulatedFacebook::isLoggedIn() const {
    note("isLoggedIn");
    return m_loggedIn;
}

void SimulatedFacebook::login(const std::string& permissions) {
    note("login", {permissions});
    if (m_loggingIn) return;
    m_loggingIn = true;
    auto self = std::static_pointer_cast<SimulatedFacebook>(shared_from_this());
    runtime::Runtime::current().setTimeout(LOGIN_MS, [self] {
        // Cleared before the report, so a listener that asks for another login at once starts a
        // new one.
        self->m_loggingIn = false;
        Outcome o = take(self->m_logins);
        // A cancelled or failed login leaves an earlier successful one standing.
        if (o == Outcome::Ok) self->m_loggedIn = true;
        self->report(o == Outcome::Ok ? LOGGED_IN : o == Outcome::Cancel ? LOGIN_CANCELLED : LOGIN_FAILED);
    });
}

void SimulatedFacebook::dialogFeed(const std::string& name, const std::string& caption,
                                   const std::string& message, const std::string& description,
                                   const std::string& link, const std::string& picture) {
    note("dialogFeed", {name, caption, message, description, link, picture});
    openDialog("Sharing " + name + " on Facebook");
}

void SimulatedFacebook::dialogRequest(const std::string& message, const std::string& title,
                                      const std::string& data) {
    note("dialogRequest", {message, title, data});
    openDialog("Inviting friends: " + title);
}

void SimulatedFacebook::openDialog(const std::string& what) {
    auto& rt = runtime::Runtime::current();
    // Overlapping dialogs share the first one's cover and text, but each keeps its own timer:
    // opened at 0 and 400 ms, they report at 1000 and 1400 ms, and the cover goes at 1400.
    if (m_openDialogs++ == 0) {
        std::shared_ptr<runtime::DisplayObject> cover;
        if (rt.library().knows("FacebookDialog")) cover = rt.library().create("FacebookDialog");
        if (!cover) cover = runtime::make<runtime::TextField>();
        auto* box = dynamic_cast<runtime::MovieClip*>(cover.get());
        auto* text = box ? box->getChildByName<runtime::TextField>("what")
                         : dynamic_cast<runtime::TextField*>(cover.get());
        // Null when the library's clip has no text field "what"; the cover then still blocks taps.
        if (text) text->setText(what);
        cover->mouseEnabled = true;
        // The game underneath waits for the dialog, as on a device.
        cover->addListener(runtime::MouseEvent::CLICK, [](runtime::Event& e) { e.stopPropagation(); });
        rt.stage().addChild(cover);
        m_cover = cover;
    }
    auto self = std::static_pointer_cast<SimulatedFacebook>(shared_from_this());
    rt.setTimeout(DIALOG_MS, [self] { self->closeDialog(); });
}

void SimulatedFacebook::closeDialog() {
    // The count drops and the last cover goes before the report, so a listener may open the next
    // dialog and get a fresh cover.
    if (--m_openDialogs == 0)
        if (auto cover = m_cover.lock())
            if (cover->parent()) cover->parent()->removeChild(cover.get());
    Outcome o = take(m_dialogs);
    report(o == Outcome::Ok ? DIALOG_FINISHED : o == Outcome::Cancel ? DIALOG_CANCELLED : DIALOG_FAILED);
}

}  // namespace lurkpaw
