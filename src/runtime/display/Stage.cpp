/*
 * Turns pointer and key input into events. Each pointer event finds its target through tapTarget,
 * and pathTo lists the objects from there up to the stage; listeners are then called along that
 * list, not the live tree. pointerDown stores the list in m_pressPath, which pointerUp uses for
 * CLICK, while m_overPath remembers weakly what the pointer is over. On a move or release, a
 * dragged object is moved before the target is looked for.
 */
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace runtime {

Stage::Stage() {
    setClassName("Stage");
    setStage(this);
}

DisplayObject* Stage::hitTarget(Point p) {
    DisplayObject* t = findTarget(p, Matrix{});
    return t ? t : this;
}

DisplayObject* Stage::tapAnswerer(DisplayObject* o) {
    // The stage's own listeners do not count: a tap listener there would make every press an
    // answered one, and the search around the finger would not run.
    for (; o && o != this; o = o->parent())
        if (o->hasEventListener(MouseEvent::CLICK) || o->hasEventListener(MouseEvent::TOUCH_BEGIN)) return o;
    return nullptr;
}

DisplayObject* Stage::tapTarget(Point p) {
    DisplayObject* exact = hitTarget(p);
    if (!onStage(p) || tapAnswerer(exact)) return exact;
    // Rings of points around p, nearest first, each a press as the hit test sees it: what lies on
    // top of an object hides it here too. Two answering objects in reach is a guess, so none.
    constexpr double kStep = 2;
    DisplayObject* only = nullptr;
    DisplayObject* nearest = nullptr;
    for (double r = kStep; r <= kFingerSlop + 1e-9; r += kStep) {
        // Enough points to lie at most kStep apart along the ring: 7 at radius 2, 32 at radius 10.
        int n = static_cast<int>(std::ceil(2 * std::numbers::pi * r / kStep));
        for (int i = 0; i < n; ++i) {
            double a = 2 * std::numbers::pi * i / n;
            Point q{p.x + r * std::cos(a), p.y + r * std::sin(a)};
            if (!onStage(q)) continue;
            DisplayObject* h = hitTarget(q);
            DisplayObject* who = tapAnswerer(h);
            if (!who) continue;
            // The search goes on to the last ring even after a find, because a second answering
            // object anywhere in reach cancels the guess.
            if (only && who != only) return exact;
            if (!only) only = who, nearest = h;
        }
    }
    return nearest ? nearest : exact;
}

DisplayObject* Stage::pointerTarget() const {
    return m_overPath.empty() ? nullptr : m_overPath.front().lock().get();
}

std::vector<DisplayObjectPtr> Stage::pathTo(DisplayObject* target) {
    std::vector<DisplayObjectPtr> path;
    for (DisplayObject* o = target; o; o = o->parent()) {
        if (o == this) {
            // Not owning: the stage outlives every path, and a press held at exit would be a cycle.
            path.push_back(DisplayObjectPtr(DisplayObjectPtr(), this));
            break;
        }
        auto* p = o->parent();
        // A detached top object is left out, as the owning pointer comes from the parent.
        if (!p) break;
        path.push_back(p->childPtr(o));
    }
    return path;
}

void Stage::dispatchAlong(Event& e, const std::vector<DisplayObjectPtr>& path) {
    if (path.empty()) return;
    e.setTarget(path.front().get());
    for (auto& o : path) {
        o->invokeListeners(e);
        if (e.propagationStopped()) break;
    }
}

void Stage::sendMouse(const std::string& type, Point p, const std::vector<DisplayObjectPtr>& path) {
    if (path.empty()) return;
    MouseEvent e(type, p.x, p.y);
    e.pressId = m_presses;
    // Local to the target, and not converted again for the parents along the path.
    Point local = path.front()->globalToLocal(p);
    e.localX = local.x;
    e.localY = local.y;
    dispatchAlong(e, path);
}

// The letterbox bars of a window (or a script's point off the stage) are not the game's.
bool Stage::onStage(Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight;
}

bool Stage::answersTapAt(Point p) {
    return onStage(p) && tapAnswerer(tapTarget(p));
}

void Stage::pointerDown(Point p) {
    m_pointer = p;
    if (!onStage(p)) return;  // no press: nothing reached, nothing charged
    ++m_presses;
    m_pointer = p;
    m_pressPoint = p;
    m_pressed = true;
    m_moved = false;
    m_pressPath = pathTo(tapTarget(p));
    m_pressAnswered = answersTapAt(p);
    m_overPath.clear();
    // Set without roll-out events, so that a button sees itself both pressed and under the pointer
    // at once, even if no move came before.
    for (auto& o : m_pressPath) m_overPath.push_back(o);
    auto path = m_pressPath;  // handlers may start a new press path; this one finishes as it began
    sendMouse(MouseEvent::MOUSE_DOWN, p, path);
    sendMouse(MouseEvent::TOUCH_BEGIN, p, path);
}

void Stage::updateOver(const std::vector<DisplayObjectPtr>& now, Point p) {
    std::vector<DisplayObjectPtr> old;
    for (auto& w : m_overPath)
        if (auto o = w.lock()) old.push_back(o);
    if (!old.empty() && !now.empty() && old.front() == now.front()) return;
    if (!old.empty()) {
        sendMouse(MouseEvent::MOUSE_OUT, p, old);
        // Roll-out goes to each object the pointer has left, without bubbling.
        for (auto& o : old) {
            // Going from {button, panel, stage} to {stage}, the button and the panel get ROLL_OUT
            // and the stage does not.
            bool stillOver = std::find(now.begin(), now.end(), o) != now.end();
            if (stillOver) continue;
            MouseEvent e(MouseEvent::ROLL_OUT, p.x, p.y, false);
            o->dispatchEvent(e);
        }
    }
    m_overPath.clear();
    for (auto& o : now) m_overPath.push_back(o);
}

void Stage::pointerMove(Point p) {
    m_pointer = p;
    // Stays set until the next press: coming back to the press point does not make it a tap again.
    if (m_pressed && std::hypot(p.x - m_pressPoint.x, p.y - m_pressPoint.y) > kTapSlop) m_moved = true;
    moveDragged(p);
    auto path = pathTo(tapTarget(p));
    updateOver(path, p);
    sendMouse(MouseEvent::MOUSE_MOVE, p, path);
}

void Stage::pointerUp(Point p) {
    m_pointer = p;
    if (m_pressed && std::hypot(p.x - m_pressPoint.x, p.y - m_pressPoint.y) > kTapSlop) m_moved = true;
    moveDragged(p);
    auto upPath = pathTo(tapTarget(p));
    sendMouse(MouseEvent::MOUSE_UP, p, upPath);
    bool tap = m_pressed && !m_moved && onStage(p);
    // Press state is cleared before CLICK, so its handlers see no press held. The click follows
    // the path of the press, even if the release lands on a neighbour within kTapSlop.
    auto pressPath = std::move(m_pressPath);
    m_pressPath.clear();
    m_pressed = false;
    if (tap) sendMouse(MouseEvent::CLICK, p, pressPath);
}

void Stage::keyDown(int keyCode) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode);
    e.setTarget(this);
    invokeListeners(e);
}

void Stage::setPortrait(bool portrait) {
    if (portrait == m_portrait) return;
    // Stored before the event, so listeners that ask portrait() get the new value.
    m_portrait = portrait;
    Event e(Event::ORIENTATION_CHANGE);
    e.setTarget(this);
    invokeListeners(e);
}

void Stage::beginDrag(DisplayObject* o, bool lockCenter, Rect bounds) {
    auto* parent = o->parent();
    if (!parent) return;
    m_drag = parent->childPtr(o);
    m_dragBounds = bounds;
    Point at = parent->globalToLocal(m_pointer);
    // In the parent's coordinates: an object at x 100 taken at 110 has offset -10, so the pointer
    // at 150 puts it at 140.
    m_dragOffset = lockCenter ? Point{0, 0} : Point{o->x - at.x, o->y - at.y};
}

void Stage::endDrag(DisplayObject* o) {
    if (m_drag.lock().get() == o) m_drag.reset();
}

void Stage::moveDragged(Point p) {
    auto o = m_drag.lock();
    // The drag is kept while the object is off the stage, and goes on if it returns.
    if (!o || !o->parent() || o->stage() != this) return;
    Point at = o->parent()->globalToLocal(p);
    double nx = at.x + m_dragOffset.x, ny = at.y + m_dragOffset.y;
    // A negative width or height means no limits; a width of 0 holds x fixed.
    if (m_dragBounds.width >= 0 && m_dragBounds.height >= 0) {
        nx = std::clamp(nx, m_dragBounds.x, m_dragBounds.x + m_dragBounds.width);
        ny = std::clamp(ny, m_dragBounds.y, m_dragBounds.y + m_dragBounds.height);
    }
    o->x = nx;
    o->y = ny;
}

}  // namespace runtime
