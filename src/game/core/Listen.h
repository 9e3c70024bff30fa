#pragma once

#include <string>

#include "runtime/Console.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/TreePrinter.h"

namespace lurkpaw {

// A named child (a dotted path from the screen) and the handler its owner attaches to it.
template <class Owner>
struct ChildHandler {
    const char* path;
    void (Owner::*handler)(runtime::Event&);
};

// Attaches, or detaches, each handler of the table to its child for one event type. A child the
// drawing lacks is reported when attaching and skipped.
template <class Owner, size_t N>
void listenChildren(runtime::DisplayObject& screen, Owner* owner, const std::string& type,
                    const ChildHandler<Owner> (&table)[N], bool on) {
    for (auto& h : table) {
        runtime::DisplayObject* c = runtime::findByPath(screen, h.path);
        if (!c) {
            if (on)
                runtime::Console::line("Node not found: \"" + std::string(h.path) + "\" (relative to \"" +
                                       screen.className() + "\")");
            continue;
        }
        if (on)
            c->addEventListener(type, owner, h.handler);
        else
            c->removeEventListener(type, owner, h.handler);
    }
}

}  // namespace lurkpaw
