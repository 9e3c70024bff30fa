/*
 * Answers questions of space, visibility and ancestry for one display object by following parent
 * links towards the root. Dragging is handed to the stage and does nothing while the object is off
 * it.
 */
#include "runtime/display/DisplayObject.h"

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace runtime {

DisplayObject::~DisplayObject() = default;

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Ancestors multiply on the left, so a point goes through the object's own transform first and
    // the root's last.
    for (auto* p = m_parent; p; p = p->m_parent) m = p->localMatrix() * m;
    return m;
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m = concatenatedMatrix();
    if (targetSpace) m = targetSpace->concatenatedMatrix().inverted() * m;
    return m.applyBounds(contentBounds());
}

void DisplayObject::setWidth(double w) {
    Rect b = contentBounds();
    // Content bounds exclude this object's scale: content 50 wide set to 100 gives scaleX 2. Empty
    // content keeps its scale, as there is nothing to divide by.
    if (b.width > 0) scaleX = w / b.width;
}

void DisplayObject::setHeight(double h) {
    Rect b = contentBounds();
    if (b.height > 0) scaleY = h / b.height;
}

bool DisplayObject::visibleOnStage() const {
    if (!m_stage) return false;
    for (const DisplayObject* o = this; o; o = o->m_parent)
        if (!o->visible) return false;
    return true;
}

void DisplayObject::startDrag(bool lockCenter, Rect bounds) {
    if (m_stage) m_stage->beginDrag(this, lockCenter, bounds);
}

void DisplayObject::stopDrag() {
    if (m_stage) m_stage->endDrag(this);
}

bool DisplayObject::isWithin(const Object* owner) const {
    for (const DisplayObject* o = this; o; o = o->m_parent)
        if (o == owner) return true;
    return false;
}

EventDispatcher::Strength DisplayObject::placementFor(const Object* owner) const {
    if (isWithin(owner)) return Strength::Inside;
    // Off the stage the object may still be added under the owner, so the answer is left open.
    return m_stage ? Strength::Outside : Strength::Undecided;
}

void DisplayObject::setStage(Stage* s) {
    m_stage = s;
}

}  // namespace runtime
