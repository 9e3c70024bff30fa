/*
 * Moves a clip's playhead and keeps its children matching the frame shown. Once a clip is built,
 * the playhead moves only through enterFrame, which syncs the children, runs the frame's actions
 * and then its script. Each entry takes a new number from m_entrySerial; the stages compare it
 * after calls that may run handlers, and give up if a nested goto has started a newer entry.
 * m_slots runs parallel to the symbol's placements and also tells timeline children from those
 * added by code.
 */
#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"

namespace runtime {

namespace {
void applyTransform(DisplayObject& o, const Transform& t) {
    o.x = t.x;
    o.y = t.y;
    o.scaleX = t.scaleX;
    o.scaleY = t.scaleY;
    o.rotation = t.rotation;
    o.alpha = t.alpha;
}
}  // namespace

MovieClip::MovieClip() {
    setClassName("MovieClip");
    if (Runtime::exists()) m_createdStep = Runtime::current().stepCount();
    m_frame = 1;
}

MovieClip::MovieClip(const std::string& symbolName) : MovieClip() {
    setClassName(symbolName);
    const Symbol* s = Runtime::exists() ? Runtime::current().library().symbol(symbolName) : nullptr;
    if (!s)
        Console::line("library: no symbol \"" + symbolName + "\" for class " + symbolName +
                      ": drawn as nothing");
    build(s);
}

MovieClip::MovieClip(const Symbol* symbol) : MovieClip() {
    if (symbol) setClassName(symbol->name);
    build(symbol);
}

MovieClip::~MovieClip() = default;

void MovieClip::build(const Symbol* s) {
    m_symbol = s;
    if (!s) return;
    m_slots.assign(s->placements.size(), nullptr);
    // Frame 0 is outside the timeline, so entering frame 1 is a real change and no placement
    // counts as staying.
    m_frame = 0;
    enterFrame(1);
}

void MovieClip::afterConstruct() {
    Sprite::afterConstruct();
    // A script added in a constructor comes after build has entered frame 1 and found none to run.
    // The serials then differ and the script runs here; one already run by a goto in the
    // constructor leaves them equal and is not repeated.
    if (m_scriptSerial != m_entrySerial) runScript(m_frame, m_entrySerial);
}

void MovieClip::addFrameScript(int frame, std::function<void()> fn) {
    if (fn)
        m_scripts[frame] = std::move(fn);
    else
        m_scripts.erase(frame);
}

// All digits mean a frame number: "12" gives 12. The result 0 stands for no target, and callers
// then leave the clip as it is.
int MovieClip::resolve(const std::string& target) const {
    if (!target.empty() &&
        std::all_of(target.begin(), target.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int frame = 0;
        if (std::from_chars(target.data(), target.data() + target.size(), frame).ec == std::errc())
            return frame;
        Console::line("MovieClip " + className() + ": no frame " + target);
        return 0;
    }
    int f = frameOfLabel(target);
    if (!f) Console::line("MovieClip " + className() + ": no frame labelled \"" + target + "\"");
    return f;
}

void MovieClip::gotoAndPlay(int frame) {
    // Set first, so that a stop in the entered frame's actions or script has the last word.
    m_playing = true;
    enterFrame(frame);
}
void MovieClip::gotoAndStop(int frame) {
    m_playing = false;
    enterFrame(frame);
}
void MovieClip::gotoAndPlay(const std::string& label) {
    if (int f = resolve(label)) gotoAndPlay(f);
}
void MovieClip::gotoAndStop(const std::string& label) {
    if (int f = resolve(label)) gotoAndStop(f);
}
void MovieClip::nextFrame() {
    gotoAndStop(std::min(m_frame + 1, totalFrames()));
}
void MovieClip::prevFrame() {
    gotoAndStop(std::max(m_frame - 1, 1));
}

void MovieClip::advanceFrame() {
    if (!m_playing || totalFrames() <= 1) return;
    enterFrame(m_frame >= totalFrames() ? 1 : m_frame + 1);
}

void MovieClip::enterFrame(int f) {
    f = std::clamp(f, 1, totalFrames());
    if (f == m_frame) return;
    int from = m_frame;
    m_frame = f;
    // If this entry is 7 and a handler's goto starts 8, the checks below end entry 7.
    std::uint64_t serial = ++m_entrySerial;
    auto keep = weak_from_this().lock();  // a handler may drop this clip
    syncChildren(from, f, serial);
    if (serial != m_entrySerial) return;
    if (!runActions(f, serial)) return;
    runScript(f, serial);
}

void MovieClip::syncChildren(int from, int f, std::uint64_t serial) {
    if (!m_symbol) return;
    auto& ps = m_symbol->placements;
    // Leave the spans that end, then enter the ones that begin, keeping what stays.
    for (size_t i = 0; i < ps.size(); ++i) {
        auto& slot = m_slots[i];
        if (!slot) continue;
        bool stays = ps[i].spans(f) && from >= 1 && ps[i].spans(from);
        if (stays) continue;
        // The slot is emptied before removeChild, whose handlers may goto and sync again: that
        // sync must find it free.
        auto old = std::move(slot);
        slot.reset();
        if (old->parent() == this) removeChild(old.get());
        if (serial != m_entrySerial) return;
    }
    for (size_t i = 0; i < ps.size(); ++i) {
        auto& p = ps[i];
        if (!p.spans(f)) continue;
        if (m_slots[i]) {
            // Without keys the child is left alone, so a position set by code survives.
            if (!p.keys.empty() && m_slots[i]->parent() == this) applyTransform(*m_slots[i], p.at(f));
            continue;
        }
        auto c = makePlaced(p, f);
        // Filled before the insertion, so that a goto from an ADDED_TO_STAGE handler finds this
        // child and can remove it.
        m_slots[i] = c;
        insertTimelineChild(c, p.depth);
        if (serial != m_entrySerial) return;
    }
}

std::shared_ptr<DisplayObject> MovieClip::makePlaced(const Placement& p, int frame) {
    std::shared_ptr<DisplayObject> c;
    auto& rt = Runtime::current();
    switch (p.kind) {
        case Placement::Kind::Svg:
            c = make<Shape>(rt.art().get(p.source));
            break;
        case Placement::Kind::Clip:
            c = rt.library().create(p.source);
            break;
        case Placement::Kind::Text: {
            auto t = make<TextField>();
            t->setStyle(p.textStyle);
            t->setText(p.text);
            c = t;
            break;
        }
    }
    applyTransform(*c, p.at(frame));
    c->name = p.name;
    c->visible = p.visible;
    // Unset keeps the type's own default, such as false for TextField.
    if (p.mouseEnabled) c->mouseEnabled = *p.mouseEnabled;
    if (p.startFrame > 0)
        if (auto* clip = dynamic_cast<MovieClip*>(c.get())) clip->gotoAndStop(p.startFrame);
    return c;
}

// The new child goes before the first timeline child of greater depth, or else right after the
// last one. With children of depth 1, one added by code, and depth 5, a child of depth 3 lands at
// index 2 and one of depth 9 at index 3.
void MovieClip::insertTimelineChild(const std::shared_ptr<DisplayObject>& c, int depth) {
    c->setTimelineDepth(depth);
    auto& kids = children();
    int at = -1, lastOurs = -1;
    for (int i = 0; i < static_cast<int>(kids.size()); ++i) {
        auto& k = kids[i];
        bool ours = k->timelineDepth() >= 0 && std::find(m_slots.begin(), m_slots.end(), k) != m_slots.end();
        if (!ours) continue;
        lastOurs = i;
        if (k->timelineDepth() > depth) {
            at = i;
            break;
        }
    }
    addChildAt(c, at >= 0 ? at : lastOurs + 1);
}

bool MovieClip::runActions(int f, std::uint64_t serial) {
    auto it = m_symbol ? m_symbol->actions.find(f) : decltype(m_symbol->actions.end()){};
    if (!m_symbol || it == m_symbol->actions.end()) return true;
    for (auto& a : it->second) {
        switch (a.kind) {
            case FrameAction::Kind::None:
                break;
            case FrameAction::Kind::Stop:
                m_playing = false;
                break;
            case FrameAction::Kind::Play:
                m_playing = true;
                break;
            case FrameAction::Kind::GotoAndPlay:
                if (int t = resolve(a.target)) gotoAndPlay(t);
                break;
            case FrameAction::Kind::GotoAndStop:
                if (int t = resolve(a.target)) gotoAndStop(t);
                break;
        }
        // A goto that moved the playhead drops this action's event and the actions after it; one
        // to the current frame does not.
        if (serial != m_entrySerial) return false;
        if (!a.dispatch.empty()) dispatchEvent(a.dispatch);
        if (serial != m_entrySerial) return false;
    }
    return true;
}

void MovieClip::runScript(int f, std::uint64_t serial) {
    auto it = m_scripts.find(f);
    if (it == m_scripts.end()) return;
    // Recorded before the call, since a goto inside the script may record a newer entry that must
    // not be overwritten.
    m_scriptSerial = serial;
    auto fn = it->second;  // the script may replace itself
    fn();
}

}  // namespace runtime
