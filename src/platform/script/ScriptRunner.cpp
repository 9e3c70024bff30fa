/*
 * Reads a script line by line and turns each command into pointer, key and lifecycle calls on the
 * runtime, or into requests to the host for time and pictures. run feeds each line to execute,
 * which parses it and acts at once; a false return with an error text ends the script. Game time
 * passes only through the host's wait, so commands between two waits act at the same moment of the
 * script. Commands added by the program are looked up after the built-in ones, so they cannot
 * replace them.
 */
#include "platform/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "platform/common/FrontEnd.h"
#include "platform/script/PathLookup.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/ChangedFrames.h"
#include "runtime/platform/KeyNames.h"

namespace platform {

namespace {

// Reads the longest number at the front and leaves what follows: "100ms" gives 100 with "ms" still
// in the stream, which is why callers also check nothingLeft.
bool number(std::istringstream& in, double& v) {
    return static_cast<bool>(in >> v);
}
// Trailing blanks count as nothing. The check consumes a word, so it belongs after the last
// argument is read.
bool nothingLeft(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

// A tap at the centre of `o` would reach a tap listener: on `o`, or on what is hit inside it.
bool takesTaps(runtime::Stage& stage, runtime::DisplayObject& o) {
    if (!o.visibleOnStage()) return false;
    runtime::Rect b = o.getBounds(nullptr);
    bool listens = false;
    // Climbs from the object hit towards the stage. Meeting `o` proves the hit was inside it, and
    // only listeners up to and including `o` count; if something else covers the centre, the climb
    // ends without meeting `o`.
    for (auto* p = stage.hitTarget({b.x + b.width / 2, b.y + b.height / 2}); p; p = p->parent()) {
        listens = listens || p->hasEventListener(runtime::MouseEvent::CLICK);
        if (p == &o) return listens;
    }
    return false;
}

}  // namespace

// The host and the stream are kept as references and must outlive the runner.
ScriptRunner::ScriptRunner(ScriptHost& host, std::istream& in, std::string sourceName)
    : m_host(host), m_in(in), m_source(std::move(sourceName)) {}

int ScriptRunner::run() {
    std::string line;
    int n = 0;
    auto& rt = m_host.runtime();
    while (!m_host.finished() && !rt.quitRequested() && std::getline(m_in, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the script's
        // own line.
        ++n;
        // getline leaves the carriage return of a CRLF line, which would otherwise end up in the
        // last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        bool ok = execute(line, error);
        std::fflush(stdout);
        if (!ok) {
            std::cerr << m_source << ":" << n << ": " << error << "\n";
            return 2;
        }
    }
    return rt.quitRequested() ? rt.exitCode() : 0;
}

// Step by step until the title's buttons (Play and Free taps, on the current screen) take taps, so
// a script goes on as soon as a player could, however long the splash and the intro take.
bool ScriptRunner::waitForTitle(std::string& error) {
    auto& rt = m_host.runtime();
    // A lower limit from setMaxWaitMs also shortens this wait: with 5000 set, it gives up after
    // 5000 ms.
    const double bound = std::min(kTitleWaitMs, m_maxWaitMs);
    const double start = rt.now();
    while (!m_host.finished() && !rt.quitRequested()) {
        // Looked up afresh each round, since the current screen may change while time passes.
        runtime::DisplayObject* root = rt.scriptRoot();
        runtime::DisplayObject* play = root ? findByPath(*root, "title.play_btn") : nullptr;
        runtime::DisplayObject* store = root ? findByPath(*root, "title.store_btn") : nullptr;
        if (play && store && takesTaps(rt.stage(), *play) && takesTaps(rt.stage(), *store)) return true;
        if (rt.now() - start >= bound) {
            std::ostringstream text;
            text << "wait title: the title's buttons took no taps within " << bound << " ms of game time";
            return error = text.str(), false;
        }
        // One step at a time, so the script goes on at the first frame the button is live.
        m_host.wait(rt.msToNextStep() > 0 ? rt.msToNextStep() : rt.frameMs());
    }
    // A closed window or a quit is no script error; the loop in run then stops by itself.
    return true;
}

bool ScriptRunner::execute(const std::string& raw, std::string& error) {
    auto& rt = m_host.runtime();
    std::string line = raw;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    std::istringstream in(line.substr(start));
    std::string cmd;
    in >> cmd;
    double x = 0, y = 0;
    if (cmd == "wait") {
        std::string arg;
        in >> arg;
        if (arg == "title") {
            if (!nothingLeft(in)) return error = "wait title takes nothing more", false;
            return waitForTitle(error);
        }
        std::istringstream amount(arg);
        double ms;
        // Written as !(ms >= 0) so that NaN is refused along with negative numbers.
        if (!number(amount, ms) || !nothingLeft(amount) || !(ms >= 0) || !nothingLeft(in))
            return error = "wait takes a number of milliseconds, or title", false;
        // Beyond a day a wait is a typo, and would take hours of steps to run.
        if (ms > m_maxWaitMs) {
            std::ostringstream bound;
            // The default six digits would print a day as 8.64e+07 instead of 86400000.
            bound.precision(15);
            bound << "wait is at most " << m_maxWaitMs << " ms of game time";
            if (m_maxWaitMs == 24 * 60 * 60 * 1000.0) bound << " (a day)";
            return error = bound.str(), false;
        }
        m_host.wait(ms);
    } else if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
        std::string first;
        in >> first;
        if (cmd == "tap" && !first.empty() && first[0] == '@') {
            std::string path = first.substr(1);
            runtime::DisplayObject* root = rt.scriptRoot();
            if (!path.empty() && path[0] == '/') {
                // "@/a.b" searches from the stage's first child, or from the stage itself if it is
                // empty, instead of from the script root.
                path = path.substr(1);
                root = rt.stage().numChildren() ? rt.stage().getChildAt(0) : &rt.stage();
            }
            runtime::DisplayObject* o = root ? findByPath(*root, path) : nullptr;
            if (!o) return error = "tap " + first + ": no object at that path", false;
            if (!o->visibleOnStage()) return error = "tap " + first + ": the object is not visible", false;
            // The centre of the bounds is tapped: a box at (100, 40) of 60 x 20 gives (130, 50).
            // Only this point is passed on, not the object.
            runtime::Rect b = o->getBounds(nullptr);
            x = b.x + b.width / 2;
            y = b.y + b.height / 2;
        } else {
            std::string second, rest;
            in >> second;
            // With a missing second word the joined text holds one number, so reading y fails and
            // the usage error is given.
            std::istringstream coords(first + " " + second);
            if (!number(coords, x) || !number(coords, y) || (in >> rest))
                return error = cmd + " takes X Y in stage units" + (cmd == "tap" ? " or @path" : ""), false;
        }
        // A tap is a press and a release at the same point, with no game time between them.
        if (cmd == "tap" || cmd == "press") rt.pointerDown(x, y);
        if (cmd == "move") rt.pointerMove(x, y);
        if (cmd == "tap" || cmd == "release") rt.pointerUp(x, y);
    } else if (cmd == "key") {
        std::string name;
        in >> name;
        const runtime::NamedKey* k = runtime::namedKey(name);
        if (!k || !nothingLeft(in)) return error = "key takes: " + runtime::namedKeyList(), false;
        // A key without a code is not sent to the game; it switches full screen through the host.
        if (k->code)
            rt.keyDown(k->code);
        else
            m_host.toggleFullscreen();
    } else if (cmd == "deactivate" || cmd == "activate") {
        if (!nothingLeft(in)) return error = cmd + " takes nothing", false;
        cmd == "activate" ? rt.activate() : rt.deactivate();
    } else if (cmd == "turn") {
        std::string how;
        in >> how;
        if ((how != "portrait" && how != "landscape") || !nothingLeft(in))
            return error = "turn takes portrait or landscape", false;
        rt.stage().setPortrait(how == "portrait");
    } else if (cmd == "screenshot") {
        std::string file;
        in >> file;
        if (file.empty() || !nothingLeft(in)) return error = "screenshot takes a file name", false;
        if (!m_host.screenshot(file, error)) return error = "screenshot " + file + ": " + error, false;
    } else if (cmd == "tree") {
        runtime::Console::line(treeAnswer(rt));
    } else if (cmd == "store") {
        runtime::Console::line(storeAnswer(rt));
    } else if (cmd == "echo") {
        std::string rest;
        std::getline(in, rest);
        // Only the one separating space is dropped, so further leading spaces are echoed as
        // written.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        runtime::Console::line(rest);
    } else if (cmd == "frames") {
        // Frames drawn whole and in part so far, and the stage area the partial ones redrew.
        if (!nothingLeft(in)) return error = "frames takes nothing", false;
        // Null when the host has no frames to report; the answer then keeps its shape with three
        // zeros.
        const runtime::ChangedFrames* f = m_host.drawnFrames();
        std::ostringstream out;
        out << "frames";
        if (f)
            out << " " << f->counts().whole << " " << f->counts().part << " "
                << static_cast<long long>(std::llround(f->counts().partArea));
        else
            out << " 0 0 0";
        runtime::Console::line(out.str());
    } else if (cmd == "quit") {
        rt.quit(0);
    } else if (auto it = m_commands.find(cmd); it != m_commands.end()) {
        // The text keeps its leading space: "level 3" hands " 3" to the command.
        std::string rest;
        std::getline(in, rest);
        if (!it->second(rest, error)) return error = cmd + ": " + error, false;
    } else {
        return error = "unknown command \"" + cmd + "\"", false;
    }
    return true;
}

}  // namespace platform
