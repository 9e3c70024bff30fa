#pragma once

#include <cstdint>
#include <string>

namespace runtime {

class EventDispatcher;

// An event record. Plain events a clip dispatches on itself do not bubble and carry no data;
// input events bubble along the path fixed when they began.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : m_type(std::move(type)), m_bubbles(bubbles), m_cancelable(cancelable) {}
    virtual ~Event() = default;

    const std::string& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }
    EventDispatcher* target() const { return m_target; }
    EventDispatcher* currentTarget() const { return m_currentTarget; }

    void stopPropagation() { m_stopped = true; }
    void stopImmediatePropagation() { m_stopped = m_stoppedNow = true; }
    void preventDefault() {
        if (m_cancelable) m_defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return m_defaultPrevented; }
    bool propagationStopped() const { return m_stopped; }
    bool immediatePropagationStopped() const { return m_stoppedNow; }

    // Set by the dispatcher.
    void setTarget(EventDispatcher* t) { m_target = t; }
    void setCurrentTarget(EventDispatcher* t) { m_currentTarget = t; }

    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string COMPLETE = "complete";
    // To the stage, once a run, at the step after storage first refused a store's write.
    static inline const std::string STORE_REFUSED = "storeRefused";
    // To the stage when the device is turned between landscape and portrait (Stage::portrait).
    static inline const std::string ORIENTATION_CHANGE = "orientationChange";

private:
    std::string m_type;
    bool m_bubbles;
    bool m_cancelable;
    bool m_stopped = false;
    bool m_stoppedNow = false;
    bool m_defaultPrevented = false;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
};

// Pointer events, in stage units. The tap is CLICK; TOUCH_TAP names the same event so that code
// written for touch reads naturally.
class MouseEvent : public Event {
public:
    MouseEvent(std::string type, double stageX, double stageY, bool bubbles = true)
        : Event(std::move(type), bubbles, true), stageX(stageX), stageY(stageY) {}

    double stageX;
    double stageY;
    double localX = 0;  // relative to the target
    double localY = 0;
    std::uint64_t pressId = 0;  // the press this event belongs to (presses count from 1)

    static inline const std::string CLICK = "click";
    static inline const std::string TOUCH_TAP = "click";
    static inline const std::string MOUSE_DOWN = "mouseDown";
    static inline const std::string MOUSE_UP = "mouseUp";
    static inline const std::string MOUSE_MOVE = "mouseMove";
    static inline const std::string MOUSE_OUT = "mouseOut";
    static inline const std::string ROLL_OUT = "rollOut";
    static inline const std::string TOUCH_BEGIN = "touchBegin";
};

class KeyboardEvent : public Event {
public:
    KeyboardEvent(std::string type, int keyCode) : Event(std::move(type), true, true), keyCode(keyCode) {}
    int keyCode;

    static inline const std::string KEY_DOWN = "keyDown";
    // Every key, on the stage, before the focus ring or any KEY_DOWN listener acts on it: for
    // what waits on any key at all (a title's intro that a key cuts short).
    static inline const std::string ANY_KEY = "anyKey";
    // The back key: Backspace, a pad's B or Back. In a level it pauses first.
    static constexpr int BACK = 0x01000016;
    // Escape: pauses a level and resumes it, closes a prompt; elsewhere the back key.
    static constexpr int ESCAPE = 0x01000000;
    // A phone's back (Android's, a browser's history back): the back key, but a level asks
    // before it throws away an episode run that has taps spent.
    static constexpr int PHONE_BACK = 0x01000061;
    static constexpr int M = 'm';  // the sound on or off
    // Playing without a pointer: the focus ring's moves and tap, and a pad's Start.
    static constexpr int LEFT = 0x01000012;
    static constexpr int UP = 0x01000013;
    static constexpr int RIGHT = 0x01000014;
    static constexpr int DOWN = 0x01000015;
    static constexpr int ENTER = 0x01000004;
    static constexpr int PAUSE = 0x01000008;
};

// A failed file load: a number and a text, as the game logs them.
class IOErrorEvent : public Event {
public:
    IOErrorEvent(int errorID, std::string text) : Event(IO_ERROR), errorID(errorID), text(std::move(text)) {}
    int errorID;
    std::string text;

    static inline const std::string IO_ERROR = "ioError";
};

}  // namespace runtime
