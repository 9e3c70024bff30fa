// Checks the asset library: every referenced symbol, SVG and sound exists and parses, every
// goto target resolves, and every name, frame and stop that the game's code relies on (listed in
// assets/contract/*.xml) is where the code expects it. Prints one line per fault, file and line
// first, and exits 1 if there is any.

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/levels/LevelRegistry.h"
#include "platform/common/SvgRasterizer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"
#include "runtime/display/ArtCache.h"
#include "runtime/library/Library.h"

namespace {

// Collects faults instead of stopping at the first, so one run shows them all. The library must be
// loaded and the game registered with it before the checks run, since they look up symbols and
// base classes there. checkedSvg also supplies the SVG count in the summary.
struct Checker {
    runtime::Library lib;
    std::string assets;
    std::vector<std::string> faults;
    std::set<std::string> checkedSvg;

    void fault(const std::string& where, const std::string& what) { faults.push_back(where + ": " + what); }

    void checkSvg(const runtime::Placement& p) {
        // The path is recorded before it is tested, so art placed by many symbols is rasterized
        // once and a bad file gives one fault, at the first placement met.
        if (!checkedSvg.insert(p.source).second) return;
        std::string where = p.file + ":" + std::to_string(p.line);
        // Two dots in a row are refused anywhere, even inside a name such as a..b.svg, and the
        // file is then not opened.
        if (p.source.find("..") != std::string::npos)
            return fault(where, "art path leaves the art folder: " + p.source);
        double w, h;
        std::string error;
        if (!platform::rasterizeSvgFile(assets + "/art/" + p.source, 1.0, w, h, error))
            fault(where, "art/" + p.source + ": " + error);
    }

    void checkSymbols() {
        for (auto& [name, s] : lib.symbols()) {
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
                    bool jumps = a.kind == runtime::FrameAction::Kind::GotoAndPlay ||
                                 a.kind == runtime::FrameAction::Kind::GotoAndStop;
                    if (!jumps) continue;
                    // A target made only of digits is a frame number; anything else, "-1" and the
                    // empty string included, is looked up as a label.
                    bool number =
                        !a.target.empty() && a.target.find_first_not_of("0123456789") == std::string::npos;
                    // Too many digits for an int leave target at 0, which the range test below
                    // rejects. In a 10-frame symbol "10" passes while "0" and "11" are faults.
                    int target = 0;
                    if (number) std::from_chars(a.target.data(), a.target.data() + a.target.size(), target);
                    if (number ? (target < 1 || target > s.frames) : !s.frameOfLabel(a.target))
                        fault(s.file + ":" + std::to_string(s.line),
                              "symbol " + name + " frame " + std::to_string(frame) + " jumps to unknown \"" +
                                  a.target + "\"");
                }
        }
        // Sound files are only tested for existence, not decoded.
        for (auto& [name, snd] : lib.sounds())
            if (!std::filesystem::exists(assets + "/" + snd.source))
                fault("library", "sound " + name + ": missing file " + snd.source);
    }

    // A child by dotted path at a frame: each step descends into the placed symbol at its frame 1.
    const runtime::Placement* childAt(const runtime::Symbol& s, const std::string& path, int frame) {
        // For "box.lid" at frame 5, box must span frame 5 of s, and lid must span frame 1 of the
        // symbol that box places. The result points into the library, so it lasts only as long as
        // the symbol's placements stay unchanged.
        const runtime::Symbol* at = &s;
        size_t start = 0;
        const runtime::Placement* found = nullptr;
        int f = frame;
        while (at) {
            size_t dot = path.find('.', start);
            std::string seg = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            found = nullptr;
            // The name alone is not enough, the placement must also span the frame; if two still
            // match, the first in the list wins.
            for (auto& p : at->placements)
                if (p.name == seg && p.spans(f)) {
                    found = &p;
                    break;
                }
            if (!found || dot == std::string::npos) return found;
            // Only a clip has children to descend into. Other kinds, or a clip whose symbol the
            // library lacks, end the loop and give null.
            at = found->kind == runtime::Placement::Kind::Clip ? lib.symbol(found->source) : nullptr;
            start = dot + 1;
            f = 1;
        }
        return nullptr;
    }

    // True if an action on the frame has the given kind or the given dispatch. Kind None and an
    // empty dispatch each switch their own test off, so callers pass one real criterion and leave
    // the other off; with both set, either match is enough.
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

    // Compares one contract file with the loaded library. Requirements are independent, so a
    // symbol can collect several faults, and tags other than label, child, stop and dispatch are
    // passed over.
    void checkContract(const std::string& path) {
        pugi::xml_document doc;
        auto res = doc.load_file(path.c_str());
        if (!res) return fault(path, std::string("cannot read: ") + res.description());
        for (auto req : doc.child("contract").children("symbol")) {
            std::string name = req.attribute("name").value();
            std::string where = path + ": symbol " + name;
            const runtime::Symbol* s = lib.symbol(name);
            if (!s) {
                fault(where, "missing");
                continue;
            }
            // An absent attribute is false in pugixml, so frames and minFrames are each checked
            // only when written.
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
            // The presence of the attribute is what counts, not its value.
            if (req.attribute("button") && !s->button) fault(where, "must be a button (kind=\"button\")");
            for (auto c : req.children()) {
                std::string tag = c.name();
                // Frame defaults to 1 for child, stop and dispatch entries. Labels test for the
                // attribute itself, otherwise a label without a frame would be required on frame
                // 1.
                int frame = c.attribute("frame").as_int(1);
                if (tag == "label") {
                    // Frame 0 stands for no such label, as frames count from 1. With maxFrame 20 a
                    // label on 20 passes and one on 21 is a fault.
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
                    const runtime::Placement* p = childAt(*s, cn, frame);
                    if (!p)
                        fault(where, "no child \"" + cn + "\" on frame " + std::to_string(frame));
                    else if (c.attribute("symbol") && p->source != c.attribute("symbol").value())
                        fault(where, "child \"" + cn + "\" is " + p->source + ", expected " +
                                         c.attribute("symbol").value());
                } else if (tag == "stop") {
                    if (!hasAction(*s, frame, runtime::FrameAction::Kind::Stop, ""))
                        fault(where, "does not stop on frame " + std::to_string(frame));
                } else if (tag == "dispatch") {
                    std::string ev = c.attribute("event").value();
                    // An entry without an event passes an empty string, which matches no action
                    // and so is reported.
                    if (!hasAction(*s, frame, runtime::FrameAction::Kind::None, ev))
                        fault(where, "does not dispatch \"" + ev + "\" on frame " + std::to_string(frame));
                }
            }
        }
    }
};

}  // namespace

// Every level of "episodes.xml", a line each: episode, id, and the class that plays it (or "not
// built" / "not drawn").
int listLevels(const std::string& assets, const runtime::Library& lib) {
    pugi::xml_document doc;
    if (!doc.load_file((assets + "/data/episodes.xml").c_str())) {
        std::cerr << "assetcheck: cannot read " << assets << "/data/episodes.xml\n";
        return 1;
    }
    int total = 0, playable = 0;
    for (auto ep : doc.child("episodes").children("episode"))
        for (auto level : ep.children("level")) {
            std::string id = level.attribute("id").value();
            const lurkpaw::LevelClass* c = lurkpaw::findLevelClass(id);
            // The null test comes first because isDrawn is given the class itself.
            std::string what = !c                           ? "not built"
                               : !lurkpaw::isDrawn(*c, lib) ? std::string(c->className) + " (not drawn)"
                                                            : c->className;
            std::cout << ep.attribute("id").value() << " " << id << " " << what << "\n";
            ++total;
            playable += c && lurkpaw::isDrawn(*c, lib);
        }
    std::cout << playable << " of " << total << " levels play\n";
    // Levels that cannot be played are only counted; the status is 1 just for an unreadable list.
    return 0;
}

int main(int argc, char** argv) {
    std::string assets = LURKPAW_ASSETS_DIR, contract;
    bool levels = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, without its value, falls through to the usage message and status
        // 2.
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
    if (!contract.empty()) contracts.push_back(contract);
    // With ec, a missing contract directory gives an empty loop instead of an exception.
    std::error_code ec;
    if (contract.empty())
        for (auto& e : std::filesystem::directory_iterator(assets + "/contract", ec))
            if (e.path().extension() == ".xml") contracts.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the report in the same order between runs.
    std::sort(contracts.begin(), contracts.end());
    runtime::Console::setSink([](const std::string&) {});  // problems are collected and printed below
    Checker c;
    c.assets = assets;
    platform::HeadlessPlatform files;  // reads the library as the game does
    c.lib.loadDirectory(files, assets + "/library");
    lurkpaw::registerGame(c.lib);
    // Listing needs the loaded library but none of the checks, so load problems are not printed in
    // this mode.
    if (levels) {
        runtime::Console::setSink({});
        return listLevels(assets, c.lib);
    }
    // Problems met while loading count as faults and affect the exit status.
    for (auto& p : c.lib.problems()) c.faults.push_back(p);
    c.checkSymbols();
    for (auto& f : contracts) c.checkContract(f);
    runtime::Console::setSink({});
    for (auto& f : c.faults) std::cout << f << "\n";
    std::cout << "assetcheck: " << c.lib.symbols().size() << " symbols, " << c.checkedSvg.size()
              << " SVG files, " << c.faults.size() << " fault" << (c.faults.size() == 1 ? "" : "s") << "\n";
    return c.faults.empty() ? 0 : 1;
}
