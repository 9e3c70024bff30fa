/*
 * Passes a back end's frames and input on to the runtime and, while a record stream is set, writes
 * input down as script lines. Handlers that record call note() before the runtime acts, so each
 * line and its wait carry the game clock at the moment of the input. Focus is kept as a flag here
 * and orientation on the stage, so a repeated event of either kind does nothing. The last two
 * functions describe the running game as text.
 */
#include "platform/common/FrontEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "runtime/Runtime.h"
#include "runtime/display/TreePrinter.h"

namespace platform {

bool fullRedrawAsked() {
    const char* v = std::getenv("LURKPAW_FULL_REDRAW");
    // Unset, empty and exactly "0" mean no; another value, even "false", means yes.
    return v && *v && std::strcmp(v, "0") != 0;
}

FrontEnd::FrontEnd() {
    m_frames.setPartial(!fullRedrawAsked());
}

void FrontEnd::advance(runtime::Runtime& rt, double elapsedMs) {
    // Time over the cap is dropped, not carried over: a 3000 ms stall advances the game by 250 ms.
    rt.advance(std::min(elapsedMs, kMaxFrameMs));
}

bool FrontEnd::draw(runtime::Runtime& rt, runtime::Renderer& r) {
    if (!m_frames.render(rt, r, m_mustDraw)) return false;
    // Cleared only after a drawing, so a redraw() request outlives a call that drew nothing.
    m_mustDraw = false;
    return true;
}

namespace {
std::string at(const char* what, double x, double y) {
    std::ostringstream out;
    out << what << " " << std::lround(x) << " " << std::lround(y);
    return out.str();
}
}  // namespace

void FrontEnd::press(runtime::Runtime& rt, double x, double y) {
    note(rt, at("press", x, y));
    m_pressed = true;
    rt.pointerDown(std::lround(x), std::lround(y));
}

bool FrontEnd::move(runtime::Runtime& rt, double x, double y) {
    if (m_pressed) note(rt, at("move", x, y));  // a hover changes nothing a replay needs
    rt.pointerMove(std::lround(x), std::lround(y));
    // Asked after the move has been handled, and with the unrounded position.
    return rt.stage().answersTapAt({x, y});
}

void FrontEnd::release(runtime::Runtime& rt, double x, double y) {
    note(rt, at("release", x, y));
    m_pressed = false;
    rt.pointerUp(std::lround(x), std::lround(y));
}

bool FrontEnd::key(runtime::Runtime& rt, const runtime::NamedKey& k, bool repeat) {
    if (repeat && !k.repeats) return false;
    // A held F11 toggles again with each repeat but is written once: headless it does nothing.
    if (!repeat || k.code) note(rt, std::string("key ") + k.name);
    // A zero code marks a key the runtime is not given; it has been noted by now.
    if (!k.code) return true;
    rt.keyDown(k.code);
    return false;
}

void FrontEnd::otherKey(runtime::Runtime& rt, int code, bool repeat) {
    if (!repeat) rt.keyDown(code);
}

bool FrontEnd::deactivate(runtime::Runtime& rt) {
    if (!m_active) return false;
    m_active = false;
    note(rt, "deactivate");
    rt.deactivate();
    return true;
}

bool FrontEnd::activate(runtime::Runtime& rt) {
    if (m_active) return false;
    m_active = true;
    note(rt, "activate");
    rt.activate();
    return true;
}

void FrontEnd::turn(runtime::Runtime& rt, bool portrait) {
    if (portrait == rt.stage().portrait()) return;
    note(rt, portrait ? "turn portrait" : "turn landscape");
    rt.stage().setPortrait(portrait);
}

void FrontEnd::note(runtime::Runtime& rt, const std::string& line) {
    if (!m_record) return;
    // The first wait counts from clock 0, where m_lastNoteAt starts: a first press at 1500 ms
    // writes "wait 1500". Two inputs at one clock time get no wait between them.
    double dt = rt.now() - m_lastNoteAt;
    if (dt > 0) *m_record << "wait " << static_cast<long long>(std::lround(dt)) << "\n";
    m_lastNoteAt = rt.now();
    *m_record << line << "\n";
    // Flushed at each line so that the script reaches up to the last input if the process dies.
    m_record->flush();
}

std::string treeAnswer(runtime::Runtime& rt) {
    std::ostringstream out;
    runtime::printTree(rt.stage(), out, rt.focusRing().shown() ? rt.focusRing().focused() : nullptr);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string storeAnswer(runtime::Runtime& rt) {
    runtime::LocalStore* s = rt.firstStore();
    // Text the game stored that is not UTF-8 is shown replaced, rather than failing the answer.
    return s ? s->data().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "{}";
}

}  // namespace platform
