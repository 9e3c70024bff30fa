/*
 * Turns elapsed real time into steps of one frame each and runs loads, timers, tweens, clips and
 * listeners against the same clock. advance() decides how many steps are due and step() moves the
 * clock before it runs its phases, while render() draws the state it finds and leaves the clock
 * alone. Holds made by holdTime() cut a subtree out of those phases until the holder leaves the
 * stage. Objects to be visited are kept as weak pointers, because a handler may remove or destroy
 * them on the way. Sounds and stores are looked up by name and remembered for the run.
 */
#include "runtime/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "runtime/Console.h"
#include "runtime/display/MovieClip.h"
#include "runtime/io/FileLoader.h"

namespace runtime {

namespace {
// Returned by reference so that the constructor and destructor can set the pointer as well as read
// it.
Runtime*& currentRuntime() {
    static Runtime* rt = nullptr;
    return rt;
}
}  // namespace

// The art folder is taken from m_options, since `options` has already been moved from. This relies
// on m_options being declared before m_art.
Runtime::Runtime(Platform& platform, RuntimeOptions options)
    : m_platform(platform), m_options(std::move(options)), m_art(platform, m_options.assetsDir + "/art") {
    assert(!currentRuntime() && "one runtime at a time");
    // Registered before the stage and focus ring are made, so that current() already answers while
    // they are built.
    currentRuntime() = this;
    // The option is tested for presence, so a seed of 0 is a seed like any other and gives a
    // repeatable run.
    m_rng.seed(m_options.seed ? *m_options.seed : std::random_device{}());
    m_stage = make<Stage>();
    m_focusRing = std::make_unique<FocusRing>(*m_stage);
}

Runtime::~Runtime() {
    // Drop the tree, timers and tweens while the runtime still answers current().
    m_stage->removeChildren();
    // The ring was built on a reference to the stage, so it goes while the stage still exists.
    m_focusRing.reset();
    m_timers.clear();
    m_tweens.clear();
    m_loads.clear();
    m_stage.reset();
    currentRuntime() = nullptr;
}

Runtime& Runtime::current() {
    assert(currentRuntime());
    return *currentRuntime();
}

bool Runtime::exists() {
    return currentRuntime() != nullptr;
}

void Runtime::advance(double ms) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(ms > 0)) return;
    // The steps are counted first: taking a frame at a time off a huge carry would change
    // nothing and never end, and a long wait must cost its frames and no more.
    const double f = frameMs();
    const double total = m_carry + ms;
    // At 25 frames a second a frame is 40 ms: a carry of 10 and 95 ms more make 105, which is 2
    // steps with 25 carried. The small addition counts a frame that rounding left a hair short.
    // The new carry could then fall just below zero, hence the max.
    const double frames = std::floor((total + 1e-9) / f);
    // The cap keeps the value within what the integer type holds, as converting a larger double is
    // undefined.
    const auto steps = static_cast<std::uint64_t>(std::min(frames, 1e18));
    m_carry = std::max(0.0, total - frames * f);
    // A quit during a step ends the loop after that step. The remaining steps are dropped, their
    // time having already left the carry.
    for (std::uint64_t i = 0; i < steps && !m_quitCode; ++i) step();
}

// Lists clips and ENTER_FRAME listeners, parents before children. A held target ends the descent,
// so nothing beneath it is listed either. Holders are not checked here, which is why step() calls
// dropEndedHolds() first.
void Runtime::collect(DisplayObject* o) {
    for (auto& h : m_holds)
        if (h.target.lock().get() == o) return;
    if (o->asMovieClip()) m_clips.push_back(std::static_pointer_cast<DisplayObject>(o->shared_from_this()));
    if (o->hasEventListener(Event::ENTER_FRAME))
        m_frameListeners.push_back(std::static_pointer_cast<DisplayObject>(o->shared_from_this()));
    if (auto* c = o->asContainer())
        for (auto& ch : c->children()) collect(ch.get());
}

void Runtime::step() {
    m_now += frameMs();
    m_art.setNow(m_now);
    // m_steps grows only at the end of the step, so loads queued and clips made while it runs
    // carry this same number.
    std::uint64_t thisStep = m_steps;

    // Loads asked for before this step complete now.
    if (!m_loads.empty()) {
        // Due loads are moved out before any is delivered: a load queued during delivery may grow
        // m_loads, and it must wait for the next step.
        std::vector<PendingLoad> due;
        for (auto it = m_loads.begin(); it != m_loads.end();) {
            if (it->step <= thisStep) {
                due.push_back(std::move(*it));
                it = m_loads.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& l : due) l.loader->deliver(l.ok, std::move(l.data), std::move(l.error));
    }

    if (m_storeRefused && !m_toldStoreRefused) {
        // Told between steps rather than from inside the write, which may be deep in a handler.
        m_toldStoreRefused = true;
        Event e(Event::STORE_REFUSED);
        m_stage->dispatchEvent(e);
    }

    dropEndedHolds();
    if (!m_holds.empty()) {
        // The clock has already moved, so held timers and tweens are pushed on by the same frame
        // before anything fires. A held timer due at 500 when the clock goes from 400 to 440
        // becomes due at 540, still 100 ms away.
        auto held = [this](const DisplayObject* o) { return timeHeld(o); };
        m_timers.postpone(frameMs(), held);
        m_tweens.postpone(frameMs(), held);
    }
    m_timers.fireDue(m_now);
    m_tweens.update(m_now);

    // Collected after timers and tweens have run, so that what they added to or took off the
    // display counts in this step.
    m_clips.clear();
    m_frameListeners.clear();
    collect(m_stage.get());
    for (auto& w : m_clips) {
        auto o = w.lock();
        // An earlier clip's frame may have destroyed this one or taken it off the stage, and then
        // it no longer advances.
        if (!o || o->stage() != m_stage.get()) continue;
        auto* clip = static_cast<MovieClip*>(o.get());
        // A clip made while the count is 7, whether inside that step or just before it, first
        // advances in the step numbered 8.
        if (clip->createdAtStep() >= thisStep) continue;  // made during this step, or since the last one
        clip->advanceFrame();
    }
    for (auto& w : m_frameListeners) {
        auto o = w.lock();
        if (!o || o->stage() != m_stage.get()) continue;
        Event e(Event::ENTER_FRAME);
        o->dispatchEvent(e);
    }
    m_clips.clear();
    m_frameListeners.clear();
    m_steps++;
}

void Runtime::render(Renderer& r) {
    m_art.setNow(m_now);
    // The art of screens left behind is let go once nothing has drawn it for a while.
    if (m_now - m_lastArtRelease >= 1000) {
        m_art.releaseIdle(kArtIdleMs, kUnusedArtIdleMs);
        m_lastArtRelease = m_now;
    }
    RenderContext ctx{r, m_art, r.pixelScale()};
    r.beginFrame();
    m_stage->render(ctx, Matrix{}, 1);
    // Drawn after the stage so that the ring lies on top of it.
    m_focusRing->render(ctx);
    r.endFrame();
}

// The stage hears ANY_KEY for every key first, even those the focus ring then takes. Only keys the
// ring does not use go on to the stage's own keyDown().
void Runtime::keyDown(int keyCode) {
    using Direction = FocusRing::Direction;
    KeyboardEvent notice(KeyboardEvent::ANY_KEY, keyCode);
    m_stage->dispatchEvent(notice);
    switch (keyCode) {
        case KeyboardEvent::LEFT:
            return m_focusRing->move(Direction::Left);
        case KeyboardEvent::RIGHT:
            return m_focusRing->move(Direction::Right);
        case KeyboardEvent::UP:
            return m_focusRing->move(Direction::Up);
        case KeyboardEvent::DOWN:
            return m_focusRing->move(Direction::Down);
        case KeyboardEvent::ENTER:
            // The first key only shows where the ring is; the next taps.
            if (!m_focusRing->shown() || !m_focusRing->activate()) m_focusRing->move(Direction::Down);
            return;
        default:
            m_stage->keyDown(keyCode);
    }
}

TimerHandle Runtime::setTimeout(double delayMs, std::function<void()> fn,
                                std::weak_ptr<DisplayObject> owner) {
    return m_timers.schedule(m_now, delayMs, std::move(fn), std::move(owner));
}

// Holds only weak pointers, so neither object is kept alive by it. The holder must be on the stage
// by the next step, or dropEndedHolds() discards the hold. A target with several holders stays
// held until the last of them has gone.
void Runtime::holdTime(const std::shared_ptr<DisplayObject>& target,
                       const std::shared_ptr<DisplayObject>& holder) {
    if (target && holder) m_holds.push_back({target, holder});
}

// An ended hold is erased for good: a holder that returns to the stage needs a new holdTime()
// call.
void Runtime::dropEndedHolds() {
    std::erase_if(m_holds, [this](const Hold& h) {
        auto holder = h.holder.lock();
        return h.target.expired() || !holder || holder->stage() != m_stage.get();
    });
}

// Checks the holder itself, since it can be asked between steps, when ended holds may still be
// listed. The walk starts at `o`, so a target counts as held by its own hold.
bool Runtime::timeHeld(const DisplayObject* o) const {
    for (auto& h : m_holds) {
        auto target = h.target.lock();
        auto holder = h.holder.lock();
        if (!target || !holder || holder->stage() != m_stage.get()) continue;
        for (const DisplayObject* p = o; p; p = p->parent())
            if (p == target.get()) return true;
    }
    return false;
}

TweenHandle Runtime::tween(std::shared_ptr<DisplayObject> target, double durationMs, TweenVars vars) {
    return m_tweens.to(std::move(target), m_now, durationMs, std::move(vars));
}

std::shared_ptr<TweenTimeline> Runtime::timeline() {
    return m_tweens.timeline(m_now);
}

double Runtime::random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng);
}

void Runtime::activate() {
    Event e(Event::ACTIVATE);
    m_stage->dispatchEvent(e);
}

void Runtime::deactivate() {
    Event e(Event::DEACTIVATE);
    m_stage->dispatchEvent(e);
}

bool Runtime::openUrl(const std::string& url) {
    Console::trace("open " + url);
    return m_platform.openUrl(url);
}

void Runtime::quit(int code) {
    // The first exit code stands. It is set before the stores are flushed, so a second quit()
    // arriving meanwhile does nothing.
    if (m_quitCode) return;
    Console::trace("quit " + std::to_string(code));
    m_quitCode = code;
    saveStores();
    m_platform.requestQuit(code);
}

// The file is read at once but the outcome waits for a step. A refused name or a failed read is
// queued in the same way, so the loader hears of it through deliver() too.
void Runtime::queueLoad(std::shared_ptr<FileLoader> loader, const std::string& name) {
    PendingLoad p{std::move(loader), false, {}, {}, m_steps};
    // Plain names only: a name must not reach outside the data folder.
    bool plain = !name.empty() && name.find('/') == std::string::npos &&
                 name.find('\\') == std::string::npos && name != "." && name != "..";
    if (!plain) {
        p.error = "not a plain file name";
    } else if (auto text = m_platform.readFile(m_options.assetsDir + "/data/" + name, p.error)) {
        p.ok = true;
        p.data = std::move(*text);
    }
    m_loads.push_back(std::move(p));
}

// The pointer stays good for the life of the runtime, as stores are never taken out of the map. A
// refused name is not remembered and is reported at each call.
LocalStore* Runtime::store(const std::string& name) {
    auto it = m_stores.find(name);
    if (it != m_stores.end()) return it->second.get();
    if (!LocalStore::validName(name)) {
        Console::line("store: \"" + name + "\" cannot be a store name (letters, digits, _ and - only)");
        return nullptr;
    }
    auto s = std::make_unique<LocalStore>(m_platform, m_options.dataDir, name);
    s->onRefused([this] { m_storeRefused = true; });
    if (!m_firstStore) m_firstStore = s.get();
    return m_stores.emplace(name, std::move(s)).first->second.get();
}

void Runtime::saveStores() {
    for (auto& [n, s] : m_stores) s->flush();
}

bool Runtime::appendDataFile(const std::string& name, const std::string& line) {
    if (name.empty() || name.find('/') != std::string::npos || name == "..") return false;
    std::string error;
    if (m_platform.appendFile(m_options.dataDir + "/" + name, line + "\n", error)) return true;
    Console::fault("data: " + error);
    return false;
}

// Walks the symbol and the clips it places with a work list. `seen` keeps a symbol placed twice,
// or one that leads back to itself, from being walked again. A name the library does not know
// holds nothing back.
bool Runtime::readyToShow(const std::string& symbol) {
    if (!m_platform.assetsArrived()) return false;
    std::set<std::string> seen;
    std::vector<std::string> next{symbol};
    while (!next.empty()) {
        const std::string name = next.back();
        next.pop_back();
        const Symbol* s = seen.insert(name).second ? m_library.symbol(name) : nullptr;
        if (!s) continue;
        for (const auto& p : s->placements) {
            if (p.kind == Placement::Kind::Clip) next.push_back(p.source);
            if (p.kind == Placement::Kind::Svg &&
                !m_platform.svgReady(m_options.assetsDir + "/art/" + p.source))
                return false;
        }
    }
    return true;
}

// Failures are remembered as -1 too, so that a missing or unreadable sound is reported once and
// not at each play.
int Runtime::soundId(const std::string& name) {
    auto it = m_sounds.find(name);
    if (it != m_sounds.end()) return it->second;
    int id = -1;
    if (auto* def = m_library.sound(name); def && !Library::staysInside(def->source)) {
        Console::fault("sound: " + name + ": " + def->source + ": sound paths stay inside the assets folder");
    } else if (def) {
        std::string error;
        id = m_platform.audio().loadSound(m_options.assetsDir + "/" + def->source, error);
        if (id < 0) Console::fault("sound: " + name + ": " + error);
    } else {
        Console::fault("sound: no library sound \"" + name + "\"");
    }
    m_sounds[name] = id;
    return id;
}

void Runtime::setVolume(double v) {
    m_volume = v;
    m_platform.audio().setVolume(v);
}

// Falls back in turn from the game's function, when unset or giving null, to the stage's first
// child and then to the stage itself.
DisplayObject* Runtime::scriptRoot() {
    if (m_scriptRoot)
        if (auto* r = m_scriptRoot()) return r;
    return m_stage->numChildren() ? m_stage->getChildAt(0) : m_stage.get();
}

}  // namespace runtime
