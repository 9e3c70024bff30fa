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
    // A finger is not a pixel: a press that hits nothing answering taps goes to the one thing
    // that does within this distance (in stage units) of it.
    static constexpr double kFingerSlop = 10;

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
    // Whether something answered taps under the latest press when it came down (before any
    // handler changed the tree): a tap that answered nothing can be told so.
    bool pressAnswered() const { return m_pressAnswered; }

    // The object whose drawn pixels lie under p (the stage itself where nothing else is).
    DisplayObject* hitTarget(Point p);
    // What a press at p goes to: the exact hit where it answers taps; otherwise, when exactly one
    // object that answers taps can be reached within kFingerSlop of p, what a press at its nearest
    // such point would hit; otherwise the exact hit. Every pointer event goes by this.
    DisplayObject* tapTarget(Point p);
    // Whether a tap here would reach something that answers it (a button, a hiding spot): the
    // tap target, and a listener for taps on it or one of its parents below the stage. What the
    // pointer shows over the game.
    bool answersTapAt(Point p);
    // The object at or above `o` (below the stage) that listens for taps, or null.
    DisplayObject* tapAnswerer(DisplayObject* o);
    // What the pointer is over now, by the tap target.
    DisplayObject* pointerTarget() const;

    void beginDrag(DisplayObject* o, bool lockCenter, Rect bounds);
    void endDrag(DisplayObject* o);

    // Hook for buttons to show their pressed state.
    DisplayObject* pressedTarget() const { return m_pressPath.empty() ? nullptr : m_pressPath.front().get(); }

private:
    static bool onStage(Point p);
    std::vector<DisplayObjectPtr> pathTo(DisplayObject* target);
    void dispatchAlong(Event& e, const std::vector<DisplayObjectPtr>& path);
    void sendMouse(const std::string& type, Point p, const std::vector<DisplayObjectPtr>& path);
    void updateOver(const std::vector<DisplayObjectPtr>& now, Point p);
    void moveDragged(Point p);

    Point m_pointer;
    Point m_pressPoint;
    std::uint64_t m_presses = 0;
    bool m_pressed = false;
    bool m_pressAnswered = false;
    bool m_moved = false;
    bool m_portrait = false;
    std::vector<DisplayObjectPtr> m_pressPath;
    std::vector<std::weak_ptr<DisplayObject>> m_overPath;

    std::weak_ptr<DisplayObject> m_drag;
    Point m_dragOffset;
    Rect m_dragBounds;
};

}  // namespace runtime
