/*
 * Writes a display tree as text, depth first, each parent before its children and the children in
 * container order. Clip and text details are found by dynamic cast, so classes derived from those
 * get them too.
 */
#include "runtime/display/TreePrinter.h"

#include <cmath>
#include <sstream>

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

namespace runtime {

namespace {
std::string num(double v) {
    double r = std::round(v * 10) / 10;
    std::ostringstream s;
    // A value such as -0.04 rounds to negative zero, which would print as "-0". It compares equal
    // to 0, so plain 0.0 is written in its place.
    s << (r == 0 ? 0.0 : r);
    return s.str();
}

void print(const DisplayObject& o, int depth, std::ostream& out, const DisplayObject* focused) {
    out << std::string(depth * 2, ' ') << (o.name.empty() ? "-" : o.name) << ' ' << o.className();
    if (auto* clip = dynamic_cast<const MovieClip*>(&o))
        out << ' ' << clip->currentFrame() << '/' << clip->totalFrames();
    out << (o.visible ? " visible " : " hidden ");
    Rect b = o.getBounds(nullptr);
    out << num(b.x) << ',' << num(b.y) << ',' << num(b.width) << ',' << num(b.height);
    if (auto* t = dynamic_cast<const TextField*>(&o)) out << " \"" << t->text() << '"';
    if (&o == focused) out << " focused";
    out << '\n';
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& ch : c->children()) print(*ch, depth + 1, out, focused);
}
}  // namespace

void printTree(const DisplayObject& root, std::ostream& out, const DisplayObject* focused) {
    print(root, 0, out, focused);
}

}  // namespace runtime
