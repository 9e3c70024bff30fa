/*
 * Keeps a container's children in an ordered list and walks that list to draw, measure and find
 * what was tapped. List order is drawing order, so drawing runs from the front and hit tests from
 * the back, where the topmost child is. On a stage, adding links the child first and then sends
 * its events, while removing sends the events first and unlinks afterwards. Handlers may change
 * the tree during either, so strong pointers are held across them and positions are looked up
 * again.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>
#include <string_view>

#include "runtime/Console.h"
#include "runtime/display/Stage.h"

namespace runtime {

namespace {
void collect(const DisplayObjectPtr& o, std::vector<DisplayObjectPtr>& out) {
    out.push_back(o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get()))
        for (auto& ch : c->children()) collect(ch, out);
}
}  // namespace

// A child held elsewhere outlives its container, and its plain parent pointer would dangle.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : m_children) c->m_parent = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    int index = numChildren();
    if (child && child->m_parent == this) index--;
    return addChildAt(child, index);
}

// Refuses null, itself and its own ancestors with null. A child already here is merely reordered,
// without stage events.
DisplayObject* DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child || child.get() == this) return nullptr;
    for (auto* p = m_parent; p; p = p->m_parent)
        if (p == child.get()) return nullptr;  // would make a loop
    DisplayObjectPtr keep = child;
    if (child->m_parent == this) {
        setChildIndex(child.get(), index);
        return child.get();
    }
    if (child->m_parent) child->m_parent->removeChild(child.get());
    // Clamped after the removal, because its handlers may have changed the number of children
    // here.
    index = std::clamp(index, 0, numChildren());
    insertAt(child, index);
    return child.get();
}

// The index must already lie within 0 to numChildren().
void DisplayObjectContainer::insertAt(const DisplayObjectPtr& child, int index) {
    m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
    if (Stage* s = stage()) {
        std::vector<DisplayObjectPtr> subtree;
        collect(child, subtree);
        // The whole subtree gets its stage and listener decisions before the first handler runs,
        // so no handler sees it half attached.
        for (auto& o : subtree) o->setStage(s);
        for (auto& o : subtree) o->decideListeners();
        for (auto& o : subtree) {
            if (o->stage() != s) continue;  // an earlier handler took it off again
            Event e(Event::ADDED_TO_STAGE);
            o->dispatchEvent(e);
        }
    }
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObjectPtr child = m_children[index];
    if (stage()) {
        std::vector<DisplayObjectPtr> subtree;
        collect(child, subtree);
        for (auto& o : subtree) {
            // A handler may have taken it off already, or moved it out of this subtree.
            if (!o->stage() || !o->isWithin(child.get())) continue;
            Event e(Event::REMOVED_FROM_STAGE);
            o->dispatchEvent(e);
        }
        // A handler may have moved the child already.
        index = getChildIndex(child.get());
        // Whatever moved it has done the unlinking, and going on would damage its new place.
        if (index < 0) return child;
        // The subtree as the handlers left it: what they moved out stays, what they made goes too.
        subtree.clear();
        collect(child, subtree);
        for (auto& o : subtree) o->setStage(nullptr);
    }
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    // Back to -1, so that a later parent does not take it for a placement of its own timeline.
    child->setTimelineDepth(-1);
    return child;
}

void DisplayObjectContainer::removeChildren() {
    while (!m_children.empty()) {
        int before = numChildren();
        removeChildAt(0);
        // With three children, one removed and one added back leaves three, so the container may
        // end up not empty.
        if (numChildren() >= before) break;  // a handler keeps re-adding: give up rather than spin
    }
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int i = getChildIndex(child);
    if (i < 0) return;
    DisplayObjectPtr keep = m_children[i];
    m_children.erase(m_children.begin() + i);
    // The index counts places with the child taken out: moving A to 2 in A B C leaves B C, then
    // gives B C A. An index of 3 is clamped to the same end.
    index = std::clamp(index, 0, numChildren());
    m_children.insert(m_children.begin() + index, keep);
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return m_children[index].get();
}

DisplayObjectPtr DisplayObjectContainer::childPtr(const DisplayObject* child) const {
    int i = getChildIndex(child);
    return i < 0 ? nullptr : m_children[i];
}

// Follows a dotted path one level per segment: "panel.ok" looks for "panel" here, then "ok" inside
// it. Among children of the same name the first in the list wins, and the others are not tried if
// the rest of the path fails there.
DisplayObject* DisplayObjectContainer::getChildByName(const std::string& path) const {
    const DisplayObjectContainer* box = this;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string_view seg(path.data() + start, (dot == std::string::npos ? path.size() : dot) - start);
        DisplayObject* next = nullptr;
        for (auto& c : box->m_children)
            if (c->name == seg) {
                next = c.get();
                break;
            }
        if (!next || dot == std::string::npos) return next;
        box = dynamic_cast<const DisplayObjectContainer*>(next);
        if (!box) return nullptr;
        start = dot + 1;
    }
}

DisplayObject* DisplayObjectContainer::child(const std::string& path) const {
    DisplayObject* found = getChildByName(path);
    if (!found) Console::line("Node not found: \"" + path + "\" (relative to \"" + className() + "\")");
    return found;
}

// A container contains itself; null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (; o; o = o->parent())
        if (o == this) return true;
    return false;
}

// Alpha is not considered, so a fully faded child still adds to the bounds though render skips it.
Rect DisplayObjectContainer::contentBounds() const {
    Rect r;
    for (auto& c : m_children) {
        if (!c->visible) continue;
        r = r.united(c->localMatrix().applyBounds(c->contentBounds()));
    }
    return r;
}

void DisplayObjectContainer::render(RenderContext& ctx, const Matrix& m, double a) {
    for (auto& c : m_children) {
        if (!c->visible || c->alpha <= 0) continue;
        const Matrix cm = m * c->localMatrix();
        // Alpha multiplies down the tree: a child at 0.5 in a container drawn at 0.5 is drawn at
        // 0.25.
        if (cm.usable()) c->render(ctx, cm, a * c->alpha);
    }
}

bool DisplayObjectContainer::hitsContent(Point p, const Matrix& m) const {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto& c = *it;
        if (!c->visible) continue;
        const Matrix cm = m * c->localMatrix();
        if (cm.usable() && c->hitsContent(p, cm)) return true;
    }
    return false;
}

// Returns the topmost taker of a tap, or null so that the caller's search goes on to what lies
// beneath.
DisplayObject* DisplayObjectContainer::findTarget(Point p, const Matrix& m) {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        DisplayObject* c = it->get();
        if (!c->visible) continue;
        Matrix cm = m * c->localMatrix();
        if (!cm.usable()) continue;
        auto* box = dynamic_cast<DisplayObjectContainer*>(c);
        // With mouseChildren off, a container is tested below as one piece, and its children are
        // never targets themselves.
        if (box && box->mouseChildren) {
            if (DisplayObject* t = box->findTarget(p, cm)) return t;
            continue;
        }
        if (!c->mouseEnabled || !c->hitsContent(p, cm)) continue;
        if (c->isInteractive()) return c;
        // Plain art belongs to its container; a container that takes no taps lets it through.
        if (mouseEnabled) return this;
    }
    return nullptr;
}

}  // namespace runtime
