// Checks the asset library: every referenced symbol, SVG and sound exists and parses, every
// goto target resolves, every child that the level tables bind is in its drawing (on its frame,
// dispatching the events the code waits for), and every frame, stop and event that the game's
// code relies on (listed in assets/contract/*.xml) is where the code expects it. Prints one line
// per fault, file and line first, and exits 1 if there is any. With --levels it lists every
// level of episodes.xml with the class that plays it, and counts a level without a class or a
// drawing as a fault.

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/levels/HidingSpotScene.h"
#include "game/levels/LevelRegistry.h"
#include "platform/common/SvgRasterizer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"
#include "runtime/display/ArtCache.h"
#include "runtime/library/Library.h"

namespace {

// Holds the loaded library and gathers what is wrong with it. The passes checkSymbols,
// checkLevelClasses and checkContract append to `faults` and carry on, so one run shows the faults
// of them all. Before the first pass, `assets` must be set, `lib` loaded and the game's classes
// registered, because the passes ask `lib` for base classes, classes and drawings.
struct Checker {
    runtime::Library lib;
    std::string assets;
    std::vector<std::string> faults;
    // Art sources already tried, whether they passed or not; its size is the SVG count in the
    // closing line.
    std::set<std::string> checkedSvg;

    std::set<std::string> reported;  // a drawing shared by a family is checked once per member

    // The whole text, place and message together, is the key: two classes that miss the same thing
    // in the same words give two entries only if their names differ in the message. `faults` keeps
    // the order of finding, which the set alone would lose.
    void fault(const std::string& where, const std::string& what) {
        if (reported.insert(where + ": " + what).second) faults.push_back(where + ": " + what);
    }

    // Each source is drawn once however many placements use it, so a fault in the art names the
    // first placement that was met.
    void checkSvg(const runtime::Placement& p) {
        if (!checkedSvg.insert(p.source).second) return;
        std::string where = p.file + ":" + std::to_string(p.line);
        if (p.source.find("..") != std::string::npos)
            return fault(where, "art path leaves the art folder: " + p.source);
        // The size is only an output that the call requires; what counts here is whether the
        // drawing succeeds, and the error text if not.
        double w, h;
        std::string error;
        if (!platform::rasterizeSvgFile(assets + "/art/" + p.source, 1.0, w, h, error))
            fault(where, "art/" + p.source + ": " + error);
    }

    void checkSymbols() {
        for (auto& [name, s] : lib.symbols()) {
            // An empty base is allowed and means that the symbol asks for no class.
            if (!s.base.empty() && !lib.hasBaseClass(s.base))
                fault(s.file + ":" + std::to_string(s.line),
                      "symbol " + name + " names unknown base class \"" + s.base + "\"");
            for (auto& p : s.placements) {
                std::string where = p.file + ":" + std::to_string(p.line);
                if (p.kind == runtime::Placement::Kind::Svg) checkSvg(p);
                if (p.kind == runtime::Placement::Kind::Clip && !lib.knows(p.source))
                    fault(where, "symbol " + name + " places unknown symbol \"" + p.source + "\"");
            }
            for (auto& [frame, actions] : s.actions)
                for (auto& a : actions) {
                    // Only the two goto kinds have a target to resolve; the other actions are
                    // passed over here.
                    bool jumps = a.kind == runtime::FrameAction::Kind::GotoAndPlay ||
                                 a.kind == runtime::FrameAction::Kind::GotoAndStop;
                    if (!jumps) continue;
                    // A target made up of digits alone is a frame number, anything else a label.
                    // "12" is looked up as frame 12, "12b" as a label.
                    bool number =
                        !a.target.empty() && a.target.find_first_not_of("0123456789") == std::string::npos;
                    // If the digits overflow an int, from_chars leaves this at 0, which the range
                    // test below then reports as unknown.
                    int target = 0;
                    if (number) std::from_chars(a.target.data(), a.target.data() + a.target.size(), target);
                    // Frames count from 1: in a symbol of 10 frames "10" resolves, while "0" and
                    // "11" are faults. frameOfLabel gives a false value for a label that is not
                    // there.
                    if (number ? (target < 1 || target > s.frames) : !s.frameOfLabel(a.target))
                        fault(s.file + ":" + std::to_string(s.line),
                              "symbol " + name + " frame " + std::to_string(frame) + " jumps to unknown \"" +
                                  a.target + "\"");
                }
        }
        // Sounds are only looked for on disk, not decoded; their sources are relative to the
        // assets folder, not to a folder of their own.
        for (auto& [name, snd] : lib.sounds())
            if (!std::filesystem::exists(assets + "/" + snd.source))
                fault("library", "sound " + name + ": missing file " + snd.source);
    }

    // A child by dotted path at a frame: each step descends into the placed symbol at its frame 1.
    const runtime::Placement* childAt(const runtime::Symbol& s, const std::string& path, int frame) {
        // For "a.b" at frame 7, `a` must be on frame 7 of this symbol and `b` on frame 1 of the
        // symbol that `a` places. Without a dot, substr takes the whole path as the last step.
        size_t dot = path.find('.');
        std::string seg = path.substr(0, dot);
        for (auto& p : s.placements) {
            // The same name may be placed several times over different frames, so name and frame
            // must both match. The first match decides: if the rest of the path fails inside it,
            // later placements are not tried.
            if (p.name != seg || !p.spans(frame)) continue;
            if (dot == std::string::npos) return &p;
            // Only a clip can be descended into; a further step below plain art, or below a clip
            // with no drawn symbol, gives null.
            const runtime::Symbol* inner =
                p.kind == runtime::Placement::Kind::Clip ? lib.symbol(p.source) : nullptr;
            return inner ? childAt(*inner, path.substr(dot + 1), 1) : nullptr;
        }
        return nullptr;
    }

    // Either test is enough on its own. Kind::None switches off the test by kind and an empty
    // `dispatch` the one by event, so a caller passes one of them and leaves the other neutral.
    bool hasAction(const runtime::Symbol& s, int frame, runtime::FrameAction::Kind kind,
                   const std::string& dispatch) {
        auto it = s.actions.find(frame);
        if (it == s.actions.end()) return false;
        for (auto& a : it->second) {
            if (kind != runtime::FrameAction::Kind::None && a.kind == kind) return true;
            if (!dispatch.empty() && a.dispatch == dispatch) return true;
        }
        return false;
    }

    // The frame on which a symbol's own actions dispatch an event, 0 if none does.
    static int dispatchFrame(const runtime::Symbol& s, const std::string& event) {
        // Frames start at 1, which leaves 0 free to mean "none"; checkBinds relies on that in its
        // conditions.
        for (auto& [frame, actions] : s.actions)
            for (auto& a : actions)
                if (a.dispatch == event) return frame;
        return 0;
    }

    // The children a level table binds, looked for in the drawing the row plays.
    void checkBinds(const runtime::Symbol& s, const std::vector<lurkpaw::Bind>& binds,
                    const std::string& by) {
        // Since `where` is built from the symbol at hand, a fault in a nested bind points to the
        // inner drawing, while `by` still names the class that asked.
        std::string where = s.file + ":" + std::to_string(s.line) + ": symbol " + s.name;
        for (auto& b : binds) {
            std::string child = "child \"" + b.path + "\"";
            int frame = b.frame;
            // The assignment inside the condition is meant: when the bind waits for an event, the
            // frame that dispatches it replaces b.frame, and 0 makes the bind a fault. Without an
            // event b.frame stands.
            if (!b.fromEvent.empty() && !(frame = dispatchFrame(s, b.fromEvent))) {
                fault(where, "never dispatches \"" + b.fromEvent + "\", on which " + by + " binds " + child);
                continue;
            }
            const runtime::Placement* p = childAt(s, b.path, frame);
            if (!p) {
                fault(where,
                      "no " + child + " on frame " + std::to_string(frame) + ", which " + by + " binds");
                continue;
            }
            // Not followed by a continue, so the checks below still run and may add faults for the
            // same child.
            if (b.tapped && p->kind == runtime::Placement::Kind::Svg)
                fault(where, child + " is plain art, which takes no taps of its own, but " + by +
                                 " listens for taps on it (place it as a clip)");
            // A negative `to` stands for the symbol's last frame. With frame 5 and to -1 in a
            // symbol of 20 frames, the child found on frame 5 must also span frame 20.
            int to = b.to < 0 ? s.frames : b.to;
            // The first step of the path is the one that must stay.
            const runtime::Placement* first = b.path.find('.') == std::string::npos
                                                  ? p
                                                  : childAt(s, b.path.substr(0, b.path.find('.')), frame);
            // This asks the very placement found on the first frame, not just the name: a second
            // placement of that name on later frames would be another object, and the code binds
            // once.
            if (to > frame && first && !first->spans(to))
                fault(where, child + " of frame " + std::to_string(frame) + " is gone by frame " +
                                 std::to_string(to) + ", but " + by + " binds it once for all of them");
            // Binds that neither wait for events nor reach inside are done here, so for them plain
            // art is good enough.
            if (b.hears.empty() && b.inside.empty()) continue;
            const runtime::Symbol* placed =
                p->kind == runtime::Placement::Kind::Clip ? lib.symbol(p->source) : nullptr;
            if (!placed) {
                fault(where, child + " is not a clip, which " + by + " needs");
                continue;
            }
            // A clip played by a class of its own says its events from code.
            if (!lib.hasClass(p->source))
                for (auto& e : b.hears)
                    if (!dispatchFrame(*placed, e))
                        fault(where, child + " (" + p->source + ") never dispatches \"" + e + "\", which " +
                                         by + " waits for");
            // The inner binds are relative to the placed symbol, with their frames counted on its
            // own timeline.
            checkBinds(*placed, b.inside, by);
        }
    }

    void checkLevelClasses() {
        // Each listed drawing must exist, but the binds are looked for in the first one only.
        // Every entry therefore needs at least one drawing, since front() on an empty list is
        // undefined. A missing first drawing is reported by the loop and its binds are skipped.
        for (auto& e : lurkpaw::levelClasses()) {
            for (auto& d : e.drawings)
                if (!lib.symbol(d)) fault("levels", e.id + " (" + e.className + "): no drawing " + d);
            if (const runtime::Symbol* s = lib.symbol(e.drawings.front()))
                checkBinds(*s, e.binds, e.className);
        }
        // Every drawn hiding spot holds what InteractiveObject reaches in it.
        for (auto& [name, s] : lib.symbols())
            if (s.base == "InteractiveObject") checkBinds(s, lurkpaw::spotParts(), "InteractiveObject");
    }

    void checkContract(const std::string& path) {
        pugi::xml_document doc;
        auto res = doc.load_file(path.c_str());
        // A file that cannot be parsed costs one fault, and the other contract files are still
        // checked.
        if (!res) return fault(path, std::string("cannot read: ") + res.description());
        for (auto req : doc.child("contract").children("symbol")) {
            std::string name = req.attribute("name").value();
            std::string where = path + ": symbol " + name;
            const runtime::Symbol* s = lib.symbol(name);
            // Everything else in the entry needs the symbol, so a missing one gives this single
            // fault.
            if (!s) {
                fault(where, "missing");
                continue;
            }
            // The requirements are optional: pugixml gives an attribute that is absent as false,
            // so only what the contract states is tested.
            if (auto f = req.attribute("frames")) {
                if (s->frames != f.as_int())
                    fault(where,
                          "has " + std::to_string(s->frames) + " frames, the code expects " + f.value());
            }
            if (auto f = req.attribute("minFrames")) {
                if (s->frames < f.as_int())
                    fault(where, "has " + std::to_string(s->frames) + " frames, the code needs at least " +
                                     f.value());
            }
            // The attribute's presence alone makes the demand; its value is not read.
            if (req.attribute("button") && !s->button) fault(where, "must be a button (kind=\"button\")");
            for (auto c : req.children()) {
                std::string tag = c.name();
                // Children, stops and dispatches without a frame are expected on frame 1. Labels
                // treat a missing frame differently, as the next branch tests the attribute
                // itself.
                int frame = c.attribute("frame").as_int(1);
                if (tag == "label") {
                    // A label without `frame` may lie anywhere, up to `maxFrame` if that is given.
                    // The tests are chained, so a label yields at most one fault: missing, then on
                    // the wrong frame, then too late.
                    int lf = s->frameOfLabel(c.attribute("name").value());
                    if (!lf)
                        fault(where, std::string("no frame label \"") + c.attribute("name").value() + "\"");
                    else if (c.attribute("frame") && lf != frame)
                        fault(where, std::string("label \"") + c.attribute("name").value() +
                                         "\" is on frame " + std::to_string(lf) + ", expected " +
                                         std::to_string(frame));
                    else if (c.attribute("maxFrame") && lf > c.attribute("maxFrame").as_int())
                        fault(where, std::string("label \"") + c.attribute("name").value() +
                                         "\" lies after frame " + c.attribute("maxFrame").value());
                } else if (tag == "child") {
                    std::string cn = c.attribute("name").value();
                    // The name may be a dotted path, as in the level tables; `symbol` is then
                    // compared with what the last step places.
                    const runtime::Placement* p = childAt(*s, cn, frame);
                    if (!p)
                        fault(where, "no child \"" + cn + "\" on frame " + std::to_string(frame));
                    else if (c.attribute("symbol") && p->source != c.attribute("symbol").value())
                        fault(where, "child \"" + cn + "\" is " + p->source + ", expected " +
                                         c.attribute("symbol").value());
                } else if (tag == "stop") {
                    // The empty event leaves only the kind to match; the dispatch branch below
                    // does the reverse with Kind::None.
                    if (!hasAction(*s, frame, runtime::FrameAction::Kind::Stop, ""))
                        fault(where, "does not stop on frame " + std::to_string(frame));
                } else if (tag == "dispatch") {
                    std::string ev = c.attribute("event").value();
                    if (!hasAction(*s, frame, runtime::FrameAction::Kind::None, ev))
                        fault(where, "does not dispatch \"" + ev + "\" on frame " + std::to_string(frame));
                }
            }
        }
    }
};

}  // namespace

// Every level of "episodes.xml", a line each: episode, id, and the class that plays it (or "not
// built" / "not drawn" / "a clip, not a level", each a fault).
int listLevels(const std::string& assets, const runtime::Library& lib) {
    // The text is read here rather than by pugixml, because lineOf needs the same bytes that the
    // parser's offsets refer to. Binary mode keeps line ends unchanged, so that the two agree.
    std::string file = assets + "/data/episodes.xml";
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto lineOf = [&](const pugi::xml_node& n) {
        auto at =
            std::min<size_t>(static_cast<size_t>(std::max<ptrdiff_t>(n.offset_debug(), 0)), text.size());
        return 1 + std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n');
    };
    pugi::xml_document doc;
    // Stream buffer iterators do not touch the stream's own state, so a false `in` still means
    // that the file could not be opened, and is told apart from a parse error.
    if (auto res = doc.load_buffer(text.data(), text.size()); !in || !res) {
        std::cout << file << ": cannot read: " << (in ? res.description() : "no such file") << "\n";
        std::cout << "assetcheck --levels: 0 levels, 1 fault\n";
        return 1;
    }
    int total = 0;
    std::vector<std::string> faults;
    for (auto ep : doc.child("episodes").children("episode"))
        for (auto level : ep.children("level")) {
            std::string id = level.attribute("id").value();
            const lurkpaw::LevelClass* c = lurkpaw::findLevelClass(id);
            // The order matters: the null test comes first because the later cases read `c`. The
            // plain class name is left only for a level that has a class, is a level and is drawn.
            std::string what = !c          ? "not built"
                               : !c->level ? std::string(c->className) + " (a clip, not a level)"
                               : !lurkpaw::isDrawn(*c, lib) ? std::string(c->className) + " (not drawn)"
                                                            : c->className;
            std::cout << ep.attribute("id").value() << " " << id << " " << what << "\n";
            ++total;
            // Any text other than the bare class name marks a fault, so a new case above counts as
            // one without a change here.
            if (what != (c ? c->className : ""))
                faults.push_back(file + ":" + std::to_string(lineOf(level)) + ": level " + id + " " +
                                 (!c ? "has no class" : what));
        }
    for (auto& f : faults) std::cout << f << "\n";
    std::cout << "assetcheck --levels: " << total << " levels, " << faults.size() << " fault"
              << (faults.size() == 1 ? "" : "s") << "\n";
    return faults.empty() ? 0 : 1;
}

// Exits with 0 when nothing is wrong, 1 when there are faults and 2 for a bad command line.
int main(int argc, char** argv) {
    std::string assets = LURKPAW_ASSETS_DIR, contract;
    bool levels = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that lacks its value, such as a closing "--assets", fails this test and ends
        // in the usage message.
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--contract" && i + 1 < argc)
            contract = argv[++i];
        else if (a == "--levels")
            levels = true;
        else {
            std::cerr << "usage: assetcheck [--assets DIR] [--contract FILE] [--levels]\n";
            return 2;
        }
    }
    std::vector<std::string> contracts;
    // A contract named on the command line replaces the ones in the folder instead of adding to
    // them.
    if (!contract.empty()) contracts.push_back(contract);
    std::error_code ec;
    // With the error code, a contract folder that cannot be opened gives an empty range instead of
    // an exception, and the run goes on without contracts.
    if (contract.empty())
        for (auto& e : std::filesystem::directory_iterator(assets + "/contract", ec))
            if (e.path().extension() == ".xml") contracts.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(contracts.begin(), contracts.end());
    runtime::Console::setSink([](const std::string&) {});  // problems are collected and printed below
    Checker c;
    c.assets = assets;
    platform::HeadlessPlatform files;  // reads the library as the game does
    c.lib.loadDirectory(files, assets + "/library");
    // Must come before the checks and before listLevels, which ask the library about classes and
    // drawings.
    lurkpaw::registerGame(c.lib);
    // The listing is a mode of its own: the asset checks below do not run and the contracts found
    // above are not used.
    if (levels) {
        runtime::Console::setSink({});
        return listLevels(assets, c.lib);
    }
    // The loader's problems go straight into the list, ahead of the passes' faults and without the
    // check for repeats in fault().
    for (auto& p : c.lib.problems()) c.faults.push_back(p);
    c.checkSymbols();
    c.checkLevelClasses();
    for (auto& f : contracts) c.checkContract(f);
    runtime::Console::setSink({});
    for (auto& f : c.faults) std::cout << f << "\n";
    std::cout << "assetcheck: " << c.lib.symbols().size() << " symbols, " << c.checkedSvg.size()
              << " SVG files, " << c.faults.size() << " fault" << (c.faults.size() == 1 ? "" : "s") << "\n";
    return c.faults.empty() ? 0 : 1;
}
