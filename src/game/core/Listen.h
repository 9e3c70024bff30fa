#pragma once

#include <string>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// A named child (a dotted path of instance names from the screen) and the handler its owner
// attaches to it.
template <class Owner>
struct ChildHandler {
    const char* path;
    void (Owner::*handler)(runtime::Event&);
};

// Attaches, or detaches, each handler of the table to its child for one event type. A child the
// drawing lacks is reported (naming the path and the screen) when attaching, and skipped.
template <class Owner, size_t N>
void listenChildren(runtime::MovieClip& screen, Owner* owner, const std::string& type,
                    const ChildHandler<Owner> (&table)[N], bool on) {
    for (auto& h : table) {
        runtime::DisplayObject* c = on ? screen.child(h.path) : screen.getChildByName(h.path);
        if (!c) continue;
        if (on)
            c->addEventListener(type, owner, h.handler);
        else
            c->removeEventListener(type, owner, h.handler);
    }
}

}  // namespace lurkpaw
