#include "runtime/library/Library.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/Console.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/platform/Platform.h"

namespace runtime {

namespace {

int lineOf(const std::string& text, ptrdiff_t offset) {
    if (offset < 0) return 0;
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + std::min<size_t>(offset, text.size()), '\n'));
}

struct Reader {
    Library& lib;
    const std::string& text;
    const std::string& file;

    int line(const pugi::xml_node& n) const { return lineOf(text, n.offset_debug()); }
    void problem(const pugi::xml_node& n, const std::string& what) const {
        lib.report(file + ":" + std::to_string(line(n)) + ": " + what);
    }

    std::optional<double> number(const pugi::xml_node& n, const char* attr) const {
        auto a = n.attribute(attr);
        if (!a) return std::nullopt;
        char* end = nullptr;
        double v = std::strtod(a.value(), &end);
        if (end == a.value() || *end) {
            problem(n, std::string("attribute ") + attr + "=\"" + a.value() + "\" is not a number");
            return std::nullopt;
        }
        return v;
    }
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

    void transformAttrs(const pugi::xml_node& n, std::optional<double>& x, std::optional<double>& y,
                        std::optional<double>& sx, std::optional<double>& sy, std::optional<double>& r,
                        std::optional<double>& a) const {
        x = number(n, "x");
        y = number(n, "y");
        if (auto s = number(n, "scale")) sx = sy = s;
        if (auto s = number(n, "scaleX")) sx = s;
        if (auto s = number(n, "scaleY")) sy = s;
        r = number(n, "rotation");
        a = number(n, "alpha");
    }

    bool placement(const pugi::xml_node& n, Symbol& s, Placement& p) const {
        std::string tag = n.name();
        if (tag == "svg") {
            p.kind = Placement::Kind::Svg;
            p.source = n.attribute("src").value();
            if (p.source.empty()) return problem(n, "<svg> without src"), false;
        } else if (tag == "clip") {
            p.kind = Placement::Kind::Clip;
            p.source = n.attribute("symbol").value();
            if (p.source.empty()) return problem(n, "<clip> without symbol"), false;
        } else if (tag == "text") {
            p.kind = Placement::Kind::Text;
            p.text = n.child_value();
            auto& st = p.textStyle;
            st.width = number(n, "width").value_or(100);
            st.height = number(n, "height").value_or(30);
            st.size = number(n, "size").value_or(20);
            st.color = color(n, "color", 0x3b2a20);
            st.bold = flag(n, "bold", false);
            st.wordWrap = flag(n, "wrap", false);
            st.outline = number(n, "outline").value_or(0);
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
        if (n.attribute("mouseEnabled")) p.mouseEnabled = flag(n, "mouseEnabled", true);
        p.startFrame = static_cast<int>(number(n, "frame").value_or(0));
        p.from = static_cast<int>(number(n, "from").value_or(1));
        p.to = static_cast<int>(number(n, "to").value_or(s.frames));
        if (p.from < 1 || p.to > s.frames || p.from > p.to) {
            problem(n, "span " + std::to_string(p.from) + ".." + std::to_string(p.to) +
                           " lies outside frames 1.." + std::to_string(s.frames) + " of " + s.name);
            p.from = std::clamp(p.from, 1, s.frames);
            p.to = std::clamp(p.to, p.from, s.frames);
        }
        for (auto k : n.children("key")) {
            TransformKey key;
            key.frame = static_cast<int>(number(k, "frame").value_or(p.from));
            transformAttrs(k, key.x, key.y, key.scaleX, key.scaleY, key.rotation, key.alpha);
            std::string e = k.attribute("ease").value();
            if (!e.empty() && !parseEase(e, key.ease)) problem(k, "unknown ease \"" + e + "\"");
            if (key.frame < p.from || key.frame > p.to)
                problem(k, "key frame " + std::to_string(key.frame) + " lies outside the child's span");
            p.keys.push_back(key);
        }
        std::sort(p.keys.begin(), p.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        if (s.button) {
            std::string st = n.attribute("state").value();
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
        p.file = file;
        p.line = line(n);
        return true;
    }

    void symbol(const pugi::xml_node& n, Symbol& s) const {
        s.file = file;
        s.line = line(n);
        s.button = std::string(n.attribute("kind").value()) == "button";
        s.base = n.attribute("base").value();
        s.frames = std::max(1, static_cast<int>(number(n, "frames").value_or(1)));
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string tag = c.name();
            if (tag == "label") {
                int f = static_cast<int>(number(c, "frame").value_or(1));
                if (f < 1 || f > s.frames)
                    problem(c, "label frame " + std::to_string(f) + " outside the timeline");
                s.labels.push_back({f, c.attribute("name").value()});
            } else if (tag == "action") {
                int f = static_cast<int>(number(c, "frame").value_or(1));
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
                s.actions[f].push_back(a);
            } else {
                Placement p;
                p.depth = static_cast<int>(s.placements.size());
                if (placement(c, s, p)) s.placements.push_back(std::move(p));
            }
        }
        std::sort(s.labels.begin(), s.labels.end());
    }
};

}  // namespace

Transform Placement::at(int frame) const {
    Transform t = base;
    if (keys.empty()) return t;
    auto value = [&](auto member, double dflt) {
        // Interpolate between the keys that set this value.
        const TransformKey* prev = nullptr;
        const TransformKey* next = nullptr;
        for (auto& k : keys) {
            if (!(k.*member)) continue;
            if (k.frame <= frame)
                prev = &k;
            else if (!next)
                next = &k;
        }
        if (!prev && !next) return dflt;
        if (!prev) return *(next->*member);
        if (!next || prev->frame == frame) return *(prev->*member);
        double u = static_cast<double>(frame - prev->frame) / (next->frame - prev->frame);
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

int Symbol::frameOfLabel(const std::string& label) const {
    for (auto& [f, n] : labels)
        if (n == label) return f;
    return 0;
}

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
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (auto& f : *files) loadFile(platform, prefix + f);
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

bool Library::loadText(const std::string& xml, const std::string& file) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        report(file + ":" + std::to_string(lineOf(xml, res.offset)) +
               ": malformed XML: " + res.description());
        return false;
    }
    Reader r{*this, xml, file};
    auto root = doc.child("library");
    if (!root) {
        report(file + ": the root element must be <library>");
        return false;
    }
    if (auto fps = r.number(root, "fps")) m_fps = *fps;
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
            m_sounds[name] = {name, n.attribute("src").value()};
            continue;
        }
        if (auto* old = symbol(name)) {
            r.problem(n, "symbol " + name + " is defined again (first in " + old->file + ":" +
                             std::to_string(old->line) + "); this one is ignored");
            continue;
        }
        Symbol s;
        s.name = name;
        r.symbol(n, s);
        m_symbols.emplace(name, std::move(s));
    }
    return true;
}

const Symbol* Library::symbol(const std::string& name) const {
    auto it = m_symbols.find(name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

const SoundDef* Library::sound(const std::string& name) const {
    auto it = m_sounds.find(name);
    return it == m_sounds.end() ? nullptr : &it->second;
}

std::shared_ptr<DisplayObject> Library::create(const std::string& name) {
    auto c = m_classes.find(name);
    if (c != m_classes.end()) return c->second();
    if (auto* s = symbol(name)) return createPlain(*s);
    if (!m_reportedUnknown[name]) {
        m_reportedUnknown[name] = true;
        Console::fault("library: unknown symbol \"" + name + "\": drawn as nothing");
    }
    auto empty = make<MovieClip>();
    empty->setClassName(name);
    return empty;
}

std::shared_ptr<DisplayObject> Library::createPlain(const Symbol& s) {
    if (!s.base.empty()) {
        auto b = m_bases.find(s.base);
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
