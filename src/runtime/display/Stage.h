#pragma once

#include <memory>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/platform/Letterbox.h"

namespace runtime {

// The root of the displayed tree. It turns the platform's pointer and key input into events:
// a press fixes the path (target up to the stage) that the tap will travel, whatever the
// handlers do to the tree meanwhile.
class Stage : public DisplayObjectContainer {
public:
    static constexpr double kWidth = kStageWidth;
    static constexpr double kHeight = kStageHeight;
    // A release further than this from the press is a drag, not a tap.
    static constexpr double kTapSlop = 12;

    Stage();

    double stageWidth() const { return kWidth; }
    double stageHeight() const { return kHeight; }

    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    void keyDown(int keyCode);
    // The device held upright (its screen taller than wide), which a landscape game cannot fill.
    bool portrait() const { return m_portrait; }
    // Sends ORIENTATION_CHANGE to the stage's listeners when it changes.
    void setPortrait(bool portrait);
    Point pointer() const { return m_pointer; }
    // How many presses there have been: a tap carries the number of the press it completes.
    std::uint64_t pressSerial() const { return m_presses; }
    bool pointerPressed() const { return m_pressed; }

    // The object a press at p would hit (the stage itself where nothing else is).
    DisplayObject* hitTarget(Point p);
    // Whether a tap here would reach something that answers it (a button, a hiding spot): the
    // same hit test as taps, and a listener for taps on the object hit or one of its parents
    // below the stage. What the pointer shows over the game.
    bool answersTapAt(Point p);

    void beginDrag(DisplayObject* o, bool lockCenter, Rect bounds);
    void endDrag(DisplayObject* o);

    // Hook for buttons to show their pressed state.
    DisplayObject* pressedTarget() const { return m_pressPath.empty() ? nullptr : m_pressPath.front().get(); }

private:
    static bool onStage(Point p);
    std::vector<DisplayObjectPtr> pathTo(DisplayObject* target);
    void dispatchAlong(Event& e, const std::vector<DisplayObjectPtr>& path);
    void sendMouse(const std::string& type, Point p, const std::vector<DisplayObjectPtr>& path);
    void updateOver(Point p);
    void moveDragged(Point p);

    Point m_pointer;
    Point m_pressPoint;
    std::uint64_t m_presses = 0;
    bool m_pressed = false;
    bool m_moved = false;
    bool m_portrait = false;
    std::vector<DisplayObjectPtr> m_pressPath;
    std::vector<std::weak_ptr<DisplayObject>> m_overPath;

    std::weak_ptr<DisplayObject> m_drag;
    Point m_dragOffset;
    Rect m_dragBounds;
};

}  // namespace runtime
