/*
 * Turns library XML into symbol and sound definitions, and turns symbol names into display
 * objects. Text passes through a short-lived reader that fills one definition at a time, reporting
 * bad values and falling back to defaults instead of giving up on the file. After each load, clips
 * that would close a loop are cut, and only then is the object count per symbol limited, since
 * that walk ends only on a loop-free graph. Creation looks up bound classes first, then symbols
 * and their base classes, so loading and binding come before it.
 */
#include "runtime/library/Library.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/Console.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/platform/Platform.h"

namespace runtime {

namespace {

// Bounds of what a drawing can sensibly say; beyond them a value is a typo or an attack, and a
// cast to int would be undefined.
constexpr int kMaxFrames = 100000;
// Position, scale and rotation are checked from minus the limit to plus the limit, so a negative
// scale passes. Text box, text size and outline run from 0 up.
constexpr double kMaxPosition = 100000;
constexpr double kMaxScale = 1000;
constexpr double kMaxRotation = 36000;
constexpr double kMaxTextBox = 10000;
constexpr double kMaxTextSize = 1000;
constexpr double kMaxOutline = 100;
// Objects one instance of a symbol may build, nested clips included (the biggest screen builds
// under a thousand): symbols that each place the next twice would otherwise build 2^n of them.
constexpr std::uint64_t kMaxObjects = 10000;

// std::to_string would print a limit of 1 as 1.000000; a stream prints it as 1, which reads better
// in a range message.
std::string numberText(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// strtod, with the common case done directly: a plain decimal of at most 15 digits is its digits
// as a whole number over a power of ten, both exact in a double, so one division rounds it
// exactly as strtod would (Clinger's fast path). A browser's strtod works in 128-bit long double
// in software, and the library holds thousands of numbers, all read before the first frame.
double readNumber(const char* s, char** end) {
    const char* p = s;
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    // Gathers the digits as one whole number and counts those after the point: "12.50" gives
    // digits 1250 and decimals 2, hence 1250 / 100 = 12.5. A very long number may wrap here, but
    // its count then exceeds 15 and the result is discarded for strtod's.
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false, any = false;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            any = true;
            // Leading zeros do not use up the 15 digits. Zeros after the point must be counted,
            // because they move the divisor: "0.05" ends with digits 5 and decimals 2.
            if (digits == 0 && *p == '0' && !point) continue;  // leading zeros
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            ++count;
            if (point) ++decimals;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Testing any first also keeps p[-1] from being read when nothing was consumed. Exponents and
    // hex go to strtod, as do an empty text, "inf" and "nan", which have no leading digits.
    const bool plain = any && count <= 15 && decimals <= 22 && *p != 'e' && *p != 'E' && *p != 'x' &&
                       *p != 'X' && !(p[-1] == '.' && p - 1 == s + (negative || *s == '+'));
    if (!plain) return std::strtod(s, end);
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    *end = const_cast<char*>(p);
    // Trailing text is not judged here: for "12px" the end pointer is left on the p, and the
    // caller refuses the value. The sign is applied last, so "-0" gives negative zero, as strtod
    // does.
    const double v = static_cast<double>(digits) / kTens[decimals];
    return negative ? -v : v;
}

int lineOf(const std::string& text, ptrdiff_t offset) {
    if (offset < 0) return 0;
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + std::min<size_t>(offset, text.size()), '\n'));
}

// Where each line starts, so that a node's line is a search, not a count from the top (every
// placement asks for its line).
std::vector<size_t> lineStarts(const std::string& text) {
    // The first line starts at 0 even in an empty text, so the list is never empty. "a\nb" gives
    // {0, 2}.
    std::vector<size_t> starts{0};
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
        starts.push_back(i + 1);
    return starts;
}

// Holds references to the library, text and file name, so it must not outlive the loadText call
// that makes it.
struct Reader {
    Library& lib;
    const std::string& text;
    const std::string& file;
    // Built from text, so it has to stay declared after it: members are initialised in the order
    // of declaration.
    std::vector<size_t> starts = lineStarts(text);

    int line(const pugi::xml_node& n) const {
        ptrdiff_t at = n.offset_debug();
        if (at < 0) return 0;
        return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), static_cast<size_t>(at)) -
                                starts.begin());
    }
    void problem(const pugi::xml_node& n, const std::string& what) const {
        lib.report(file + ":" + std::to_string(line(n)) + ": " + what);
    }

    // A number within [lo, hi]; anything else is reported and read as absent, so the default holds.
    std::optional<double> number(const pugi::xml_node& n, const char* attr, double lo, double hi) const {
        auto a = n.attribute(attr);
        if (!a) return std::nullopt;
        char* end = nullptr;
        double v = readNumber(a.value(), &end);
        // An empty value leaves end at the start, and trailing characters leave it before the
        // terminator; both are refused. strtod accepts "nan", so that needs its own test.
        if (end == a.value() || *end || std::isnan(v)) {
            problem(n, std::string("attribute ") + attr + "=\"" + a.value() + "\" is not a number");
            return std::nullopt;
        }
        // Infinity passes the test above and is caught here.
        if (!(v >= lo && v <= hi)) {
            problem(n, std::string("attribute ") + attr + "=\"" + a.value() + "\" is out of range (" +
                           numberText(lo) + ".." + numberText(hi) + ")");
            return std::nullopt;
        }
        return v;
    }
    // "3.0" is accepted as 3, while "2.5" is reported and read as absent. The cast at the end
    // cannot overflow, because number() has already held the value between two ints.
    std::optional<int> whole(const pugi::xml_node& n, const char* attr, int lo, int hi) const {
        auto v = number(n, attr, lo, hi);
        if (!v) return std::nullopt;
        if (*v != std::floor(*v)) {
            problem(n, std::string("attribute ") + attr + "=\"" + n.attribute(attr).value() +
                           "\" is not a whole number");
            return std::nullopt;
        }
        return static_cast<int>(*v);
    }
    std::optional<int> frame(const pugi::xml_node& n, const char* attr) const {
        return whole(n, attr, 0, kMaxFrames);
    }
    // The default applies only when the attribute is absent. A present value other than these
    // three words means false without a report, even where the default is true.
    bool flag(const pugi::xml_node& n, const char* attr, bool dflt) const {
        auto a = n.attribute(attr);
        if (!a) return dflt;
        std::string v = a.value();
        return v == "true" || v == "1" || v == "yes";
    }
    std::uint32_t color(const pugi::xml_node& n, const char* attr, std::uint32_t dflt) const {
        auto a = n.attribute(attr);
        if (!a) return dflt;
        std::string v = a.value();
        if (v.size() == 7 && v[0] == '#')
            return static_cast<std::uint32_t>(std::strtoul(v.c_str() + 1, nullptr, 16));
        problem(n, std::string("attribute ") + attr + "=\"" + v + "\" is not a #rrggbb colour");
        return dflt;
    }

    // Attributes that are absent stay empty instead of becoming 0 or 1. A key needs that
    // difference: Placement::at skips a key for the properties it does not set.
    void transformAttrs(const pugi::xml_node& n, std::optional<double>& x, std::optional<double>& y,
                        std::optional<double>& sx, std::optional<double>& sy, std::optional<double>& r,
                        std::optional<double>& a) const {
        x = number(n, "x", -kMaxPosition, kMaxPosition);
        y = number(n, "y", -kMaxPosition, kMaxPosition);
        // The common scale comes first so that the single axes can override it: scale="2"
        // scaleY="3" gives 2 across and 3 down.
        if (auto s = number(n, "scale", -kMaxScale, kMaxScale)) sx = sy = s;
        if (auto s = number(n, "scaleX", -kMaxScale, kMaxScale)) sx = s;
        if (auto s = number(n, "scaleY", -kMaxScale, kMaxScale)) sy = s;
        r = number(n, "rotation", -kMaxRotation, kMaxRotation);
        a = number(n, "alpha", 0, 1);
    }

    // Fills p from one child element; false means the child is to be dropped. The symbol's frames
    // and button must be set already, as the default span, the clamping and the button states
    // depend on them.
    bool placement(const pugi::xml_node& n, Symbol& s, Placement& p) const {
        std::string tag = n.name();
        if (tag == "svg") {
            p.kind = Placement::Kind::Svg;
            p.source = n.attribute("src").value();
            // The comma runs problem(), which returns nothing, and then yields false as the
            // result.
            if (p.source.empty()) return problem(n, "<svg> without src"), false;
        } else if (tag == "clip") {
            p.kind = Placement::Kind::Clip;
            p.source = n.attribute("symbol").value();
            if (p.source.empty()) return problem(n, "<clip> without symbol"), false;
        } else if (tag == "text") {
            p.kind = Placement::Kind::Text;
            p.text = n.child_value();
            auto& st = p.textStyle;
            st.width = number(n, "width", 0, kMaxTextBox).value_or(100);
            st.height = number(n, "height", 0, kMaxTextBox).value_or(30);
            st.size = number(n, "size", 0, kMaxTextSize).value_or(20);
            st.color = color(n, "color", 0x3b2a20);
            st.bold = flag(n, "bold", false);
            st.wordWrap = flag(n, "wrap", false);
            st.outline = number(n, "outline", 0, kMaxOutline).value_or(0);
            st.outlineColor = color(n, "outlineColor", 0x3b2a20);
            std::string al = n.attribute("align").value();
            st.align = al == "center"  ? TextAlign::Center
                       : al == "right" ? TextAlign::Right
                                       : TextAlign::Left;
        } else {
            problem(n, "unknown element <" + tag + "> in symbol " + s.name);
            return false;
        }
        p.name = n.attribute("name").value();
        std::optional<double> x, y, sx, sy, r, a;
        transformAttrs(n, x, y, sx, sy, r, a);
        p.base = {x.value_or(0), y.value_or(0), sx.value_or(1), sy.value_or(1), r.value_or(0), a.value_or(1)};
        p.visible = flag(n, "visible", true);
        // Without the attribute, the field is left as Placement initialises it, so the two cases
        // can differ.
        if (n.attribute("mouseEnabled")) p.mouseEnabled = flag(n, "mouseEnabled", true);
        p.startFrame = frame(n, "frame").value_or(0);
        p.from = frame(n, "from").value_or(1);
        p.to = frame(n, "to").value_or(s.frames);
        if (p.from < 1 || p.to > s.frames || p.from > p.to) {
            problem(n, "span " + std::to_string(p.from) + ".." + std::to_string(p.to) +
                           " lies outside frames 1.." + std::to_string(s.frames) + " of " + s.name);
            // from is clamped first so that the second clamp gets a lower bound no higher than its
            // upper one. In a symbol of 10 frames, 0..20 becomes 1..10, and 8..3 becomes the
            // single frame 8..8.
            p.from = std::clamp(p.from, 1, s.frames);
            p.to = std::clamp(p.to, p.from, s.frames);
        }
        for (auto k : n.children("key")) {
            TransformKey key;
            // A key without a frame sits at the start of the span, after any clamping. A key
            // outside the span is reported but kept, and still takes part in the interpolation.
            key.frame = frame(k, "frame").value_or(p.from);
            transformAttrs(k, key.x, key.y, key.scaleX, key.scaleY, key.rotation, key.alpha);
            std::string e = k.attribute("ease").value();
            if (!e.empty() && !parseEase(e, key.ease)) problem(k, "unknown ease \"" + e + "\"");
            if (key.frame < p.from || key.frame > p.to)
                problem(k, "key frame " + std::to_string(key.frame) + " lies outside the child's span");
            p.keys.push_back(key);
        }
        // Placement::at finds the neighbouring keys in one pass and relies on ascending frames.
        // std::sort promises no order between keys of the same frame.
        std::sort(p.keys.begin(), p.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        if (s.button) {
            std::string st = n.attribute("state").value();
            // A child that names no state shows in the three visible ones but is not part of the
            // hit area; that has to be asked for with "hit". Several states are separated by
            // spaces, as in "up over".
            if (st.empty()) p.states = kUp | kOver | kDown;
            std::istringstream in(st);
            for (std::string w; in >> w;) {
                if (w == "up")
                    p.states |= kUp;
                else if (w == "over")
                    p.states |= kOver;
                else if (w == "down")
                    p.states |= kDown;
                else if (w == "hit")
                    p.states |= kHit;
                else
                    problem(n, "unknown button state \"" + w + "\"");
            }
        }
        // Kept for problems found after parsing, when the XML document is gone: the cycle and
        // weight checks name this file and line.
        p.file = file;
        p.line = line(n);
        return true;
    }

    void symbol(const pugi::xml_node& n, Symbol& s) const {
        s.file = file;
        s.line = line(n);
        s.button = std::string(n.attribute("kind").value()) == "button";
        s.base = n.attribute("base").value();
        // At least 1 even when the attribute is bad, which the span clamping in placement() needs.
        // Read before the children for the same reason.
        s.frames = whole(n, "frames", 1, kMaxFrames).value_or(1);
        for (auto c : n.children()) {
            // Skips text and other nodes that are not elements.
            if (c.type() != pugi::node_element) continue;
            std::string tag = c.name();
            if (tag == "label") {
                int f = frame(c, "frame").value_or(1);
                if (f < 1 || f > s.frames)
                    problem(c, "label frame " + std::to_string(f) + " outside the timeline");
                s.labels.push_back({f, c.attribute("name").value()});
            } else if (tag == "action") {
                int f = frame(c, "frame").value_or(1);
                if (f < 1 || f > s.frames)
                    problem(c, "action frame " + std::to_string(f) + " outside the timeline");
                FrameAction a;
                std::string what = c.attribute("do").value();
                if (what == "stop")
                    a.kind = FrameAction::Kind::Stop;
                else if (what == "play")
                    a.kind = FrameAction::Kind::Play;
                else if (what == "gotoAndPlay")
                    a.kind = FrameAction::Kind::GotoAndPlay;
                else if (what == "gotoAndStop")
                    a.kind = FrameAction::Kind::GotoAndStop;
                else if (!what.empty())
                    problem(c, "unknown action do=\"" + what + "\"");
                a.target = c.attribute("target").value();
                a.dispatch = c.attribute("dispatch").value();
                // Actions on the same frame are kept in document order. One with an unknown or
                // absent do is still added, so its dispatch is not lost.
                s.actions[f].push_back(a);
            } else {
                Placement p;
                // Depth follows document order, and a refused child uses up no number. Placements
                // erased later by the cycle or weight check leave gaps, so depth is not a reliable
                // index into the list.
                p.depth = static_cast<int>(s.placements.size());
                if (placement(c, s, p)) s.placements.push_back(std::move(p));
            }
        }
        // labelAt takes the last label that is not past the frame, so the labels must be in frame
        // order.
        std::sort(s.labels.begin(), s.labels.end());
    }
};

}  // namespace

// Works out each property on its own from the keys that set it, so a key with only alpha does not
// disturb a movement in x. Properties that no key sets keep their base value.
Transform Placement::at(int frame) const {
    Transform t = base;
    if (keys.empty()) return t;
    auto value = [&](auto member, double dflt) {
        // Interpolate between the keys that set this value.
        const TransformKey* prev = nullptr;
        const TransformKey* next = nullptr;
        // As the keys ascend, prev ends as the nearest key at or before the frame, and next stays
        // at the first one after it.
        for (auto& k : keys) {
            if (!(k.*member)) continue;
            if (k.frame <= frame)
                prev = &k;
            else if (!next)
                next = &k;
        }
        if (!prev && !next) return dflt;
        // Before the first key the value is held at that key, not at the base; after the last key
        // it stays there likewise.
        if (!prev) return *(next->*member);
        if (!next || prev->frame == frame) return *(prev->*member);
        // next lies after the frame and prev before it, so the divisor is positive. With x = 0 at
        // frame 1 and x = 100 at frame 11, frame 6 gives u = 5/10, and an ease that returns 0.5
        // puts x at 50.
        double u = static_cast<double>(frame - prev->frame) / (next->frame - prev->frame);
        // The ease belongs to the key being approached, not to the one being left.
        double e = applyEase(next->ease, u);
        return *(prev->*member) + (*(next->*member) - *(prev->*member)) * e;
    };
    t.x = value(&TransformKey::x, base.x);
    t.y = value(&TransformKey::y, base.y);
    t.scaleX = value(&TransformKey::scaleX, base.scaleX);
    t.scaleY = value(&TransformKey::scaleY, base.scaleY);
    t.rotation = value(&TransformKey::rotation, base.rotation);
    t.alpha = value(&TransformKey::alpha, base.alpha);
    return t;
}

// 0 means there is no such label, as timeline frames count from 1.
int Symbol::frameOfLabel(const std::string& label) const {
    for (auto& [f, n] : labels)
        if (n == label) return f;
    return 0;
}

// The label in force at a frame: with "a" at 1 and "b" at 10, frame 7 gives "a". Before the first
// label the result is empty.
std::string Symbol::labelAt(int frame) const {
    std::string found;
    for (auto& [f, n] : labels)
        if (f <= frame) found = n;
    return found;
}

void Library::report(const std::string& line) {
    m_problems.push_back(line);
    Console::fault("library: " + line);
}

void Library::loadDirectory(Platform& platform, const std::string& dir) {
    std::string error;
    auto files = platform.listFiles(dir, ".xml", error);
    if (!files) {
        report(error);
        return;
    }
    // An empty folder name stays empty, since adding a slash would turn it into the root folder.
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    // The weight of every symbol is worked out once, when all are read, not again after each
    // file (a browser's first frame waits for this).
    ++m_loadingDirectory;
    // The result is ignored on purpose of keeping the rest: a file that fails has reported itself,
    // and the others are still read.
    for (auto& f : *files) loadFile(platform, prefix + f);
    --m_loadingDirectory;
    refuseHeavy();
}

bool Library::loadFile(Platform& platform, const std::string& path) {
    std::string error;
    auto text = platform.readFile(path, error);
    if (!text) {
        report(error);
        return false;
    }
    return loadText(*text, path);
}

// True means the root was read, not that it was free of problems; those are in problems(). A root
// other than <library> also gives false.
bool Library::loadText(const std::string& xml, const std::string& file) {
    pugi::xml_document doc;
    // load_buffer parses a copy, so xml keeps its text and its newlines can still be counted for
    // line numbers.
    auto res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        report(file + ":" + std::to_string(lineOf(xml, res.offset)) +
               ": malformed XML: " + res.description());
        return false;
    }
    Reader r{*this, xml, file};
    std::vector<std::string> fresh;
    auto root = doc.child("library");
    if (!root) {
        report(file + ": the root element must be <library>");
        return false;
    }
    if (auto fps = r.number(root, "fps", 1, 1000)) m_fps = *fps;
    for (auto n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        std::string tag = n.name();
        std::string name = n.attribute("name").value();
        if (tag != "symbol" && tag != "sound") {
            r.problem(n, "unknown element <" + tag + ">");
            continue;
        }
        if (name.empty()) {
            r.problem(n, "<" + tag + "> without a name");
            continue;
        }
        if (tag == "sound") {
            // A later sound of the same name replaces the earlier one, unlike symbols, where the
            // first definition stays.
            m_sounds[name] = {name, n.attribute("src").value()};
            continue;
        }
        if (auto* old = symbol(name)) {
            r.problem(n, "symbol " + name + " is defined again (first in " + old->file + ":" +
                             std::to_string(old->line) + "); this one is ignored");
            continue;
        }
        // The name is set before reading the body because the messages in placement() use it.
        Symbol s;
        s.name = name;
        r.symbol(n, s);
        m_symbols.emplace(name, std::move(s));
        fresh.push_back(name);
    }
    // Must run before refuseHeavy: in a loop neither symbol would ever get its weight, and that
    // walk would push them in turn without end. A clip naming a symbol not yet loaded is no link
    // yet; it becomes one when that symbol arrives, and is checked then.
    refuseCycles(fresh);
    if (!m_loadingDirectory) refuseHeavy();
    return true;
}

// A symbol weighs 1 for itself plus its children: a nested clip counts its own weight, anything
// else or an unknown symbol 1. Spans and button states are ignored, so children that never show
// together are still added up.
void Library::refuseHeavy() {
    // Post-order over the (now acyclic) placements, so each child's weight is known first.
    std::map<std::string, std::uint64_t> weight;
    for (auto& [start, unused] : m_symbols) {
        if (weight.count(start)) continue;
        // The name comes from the map itself, so the lookup inserts nothing while the map is being
        // walked.
        std::vector<std::pair<Symbol*, size_t>> path{{&m_symbols[start], 0}};
        while (!path.empty()) {
            auto& [s, next] = path.back();
            if (next < s->placements.size()) {
                const Placement& p = s->placements[next++];
                if (p.kind != Placement::Kind::Clip) continue;
                auto it = m_symbols.find(p.source);
                // Pushing may move the vector's storage and leave s and next dangling, so the loop
                // goes straight round and binds them afresh.
                if (it != m_symbols.end() && !weight.count(it->first)) path.push_back({&it->second, 0});
                continue;
            }
            std::uint64_t total = 1;
            size_t dropped = 0;
            std::string first;
            auto& ps = s->placements;
            for (size_t i = 0; i < ps.size();) {
                auto w = ps[i].kind == Placement::Kind::Clip && weight.count(ps[i].source)
                             ? weight[ps[i].source]
                             : 1;
                // If each level places the one below twice, weights run 1, 3, 7 up to 8191. One
                // level higher, the first child gives 8192, and the second would give 16383, so it
                // is dropped. Later, lighter children may still fit. No weight passes the limit,
                // so the sum cannot overflow.
                if (total + w <= kMaxObjects) {
                    total += w;
                    ++i;
                    continue;
                }
                // Only the first dropped child is described; the rest are counted, which gives one
                // message per symbol.
                if (!dropped++)
                    first = ps[i].file + ":" + std::to_string(ps[i].line) + ": symbol " + s->name +
                            " would build more than " + std::to_string(kMaxObjects) + " objects; its child " +
                            ps[i].source;
                ps.erase(ps.begin() + static_cast<ptrdiff_t>(i));
            }
            if (dropped)
                report(first + (dropped > 1 ? " and " + std::to_string(dropped - 1) + " more are" : " is") +
                       " left out");
            // Stored after the dropping, so parents count what will really be built.
            weight[s->name] = total;
            path.pop_back();
        }
    }
}

std::vector<std::pair<std::string, size_t>> Library::findCycle(const std::vector<std::string>& from) const {
    // Iterative depth-first search: a long chain of nested symbols must not exhaust the stack.
    enum class Mark { Open, Done };
    // Open marks a symbol on the current path, Done one fully explored without finding a loop.
    // Meeting a Done symbol again is only sharing, not a cycle.
    std::map<std::string, Mark> marks;
    struct Visit {
        const Symbol* s;
        size_t next;  // the placement to look at next
    };
    for (auto& start : from) {
        if (marks.count(start)) continue;
        // The starting names must be in the library, because the result of symbol() is used
        // without a null test. refuseCycles passes names that were just added.
        std::vector<Visit> path{{symbol(start), 0}};
        marks[start] = Mark::Open;
        while (!path.empty()) {
            Visit& v = path.back();
            if (v.next == v.s->placements.size()) {
                marks[v.s->name] = Mark::Done;
                path.pop_back();
                continue;
            }
            // next moves on before the child is entered, which is why the step being followed is
            // next - 1 when a cycle is written out.
            const Placement& p = v.s->placements[v.next++];
            const Symbol* to = p.kind == Placement::Kind::Clip ? symbol(p.source) : nullptr;
            if (!to) continue;
            auto m = marks.find(to->name);
            if (m == marks.end()) {
                marks[to->name] = Mark::Open;
                path.push_back({to, 0});
            } else if (m->second == Mark::Open) {
                std::vector<std::pair<std::string, size_t>> cycle;
                size_t at = 0;
                while (path[at].s != to) ++at;
                // The path may have a lead-in that is not part of the loop. For A -> B -> C -> B
                // the search stands at A, B, C and meets B again, so only the steps of B and C are
                // returned.
                for (; at < path.size(); ++at) cycle.push_back({path[at].s->name, path[at].next - 1});
                return cycle;
            }
        }
    }
    return {};
}

void Library::refuseCycles(const std::vector<std::string>& fresh) {
    // Before this load there was no cycle, so each new one runs through a symbol just read: its
    // placement is the one left out, and no clip made earlier loses a child.
    std::set<std::string> isFresh(fresh.begin(), fresh.end());
    for (auto cycle = findCycle(fresh); !cycle.empty(); cycle = findCycle(fresh)) {
        // Picks the last step owned by a symbol from this load. Each round erases one placement,
        // so the loop comes to an end.
        size_t cut = cycle.size() - 1;
        while (cut > 0 && !isFresh.count(cycle[cut].first)) --cut;
        // Turns the cycle so that the chosen step is last. If only A is new in A, B, C, the order
        // becomes B, C, A, and the message reads B -> C -> A -> B.
        std::rotate(cycle.begin(), cycle.begin() + static_cast<ptrdiff_t>(cut + 1), cycle.end());
        auto [owner, index] = cycle.back();
        std::string names;
        for (auto& [name, i] : cycle) names += name + " -> ";
        names += cycle.front().first;
        auto& placements = m_symbols[owner].placements;
        const Placement& p = placements[index];
        // The report comes before the erase, because p refers into the vector that is about to
        // shift.
        report(p.file + ":" + std::to_string(p.line) + ": symbol " + owner + " contains itself (" + names +
               "); its clip " + p.source + " is left out");
        placements.erase(placements.begin() + static_cast<ptrdiff_t>(index));
    }
}

// Null if unknown. The pointer stays valid as more files load, since map entries do not move and
// symbols are not removed.
const Symbol* Library::symbol(const std::string& name) const {
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

// A plain test of the text: ".." is refused wherever it stands, even inside a file name such as
// "a..b.png".
bool Library::staysInside(const std::string& path) {
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos;
}

const SoundDef* Library::sound(const std::string& name) const {
    auto it = m_sounds.find(name);
    return it == m_sounds.end() ? nullptr : &it->second;
}

std::shared_ptr<DisplayObject> Library::create(const std::string& name) {
    auto c = m_classes.find(name);
    // The bound class comes before the symbol of the same name. Its factory must therefore use
    // createPlain for its own symbol, as calling create with that name would lead back to the
    // factory.
    if (c != m_classes.end()) return c->second();
    if (auto* s = symbol(name)) return createPlain(*s);
    // Looking up a new name inserts it as false, so the first request gets through to the message.
    if (!m_reportedUnknown[name]) {
        m_reportedUnknown[name] = true;
        // Goes to the console alone, so problems() holds only what was found while loading.
        Console::fault("library: unknown symbol \"" + name + "\": drawn as nothing");
    }
    auto empty = make<MovieClip>();
    empty->setClassName(name);
    return empty;
}

std::shared_ptr<DisplayObject> Library::createPlain(const Symbol& s) {
    if (!s.base.empty()) {
        auto b = m_bases.find(s.base);
        // A known base class decides alone, even for a symbol marked as a button. An unknown one
        // is reported once, and the symbol is built as a plain button or clip.
        if (b != m_bases.end()) return b->second(s);
        if (!m_reportedUnknown[s.base]) {
            m_reportedUnknown[s.base] = true;
            Console::fault("library: symbol " + s.name + " names unknown base class \"" + s.base + "\"");
        }
    }
    if (s.button) return make<SimpleButton>(&s);
    return make<MovieClip>(&s);
}

}  // namespace runtime
