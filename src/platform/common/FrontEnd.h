#pragma once

#include <ostream>
#include <string>

#include "runtime/display/ChangedFrames.h"
#include "runtime/platform/KeyNames.h"

namespace runtime {
class Renderer;
class Runtime;
}  // namespace runtime

namespace platform {

// What every back end with a player in front of it does with the runtime, written once: each
// frame the steps that real time holds and a drawing only when the picture changed; the
// player's pointer, keys and focus turned into the runtime's calls; and, when asked, all of it
// written down as a script that replays headless. A back end turns its device's events into
// these calls (positions already in stage units, keys by name) and does the rest itself: its
// window, its loop, its cursor. It knows nothing of the game.
class FrontEnd {
public:
    FrontEnd();
    // The most real time one frame replays: a long stall (a debugger, a suspended laptop, a tab
    // in the background) is not worth replaying frame by frame.
    static constexpr double kMaxFrameMs = 250;

    // Runs the steps that `elapsedMs` of real time since the last frame holds.
    void advance(runtime::Runtime& rt, double elapsedMs);
    // Draws on `r` when the picture changed since the last frame drawn, or after redraw();
    // true when it drew.
    bool draw(runtime::Runtime& rt, runtime::Renderer& r);
    // The output was resized, uncovered or given back: the next frame is drawn whatever it holds.
    void redraw() { m_mustDraw = true; }
    // What the art cache knows as the renderer of the drawn frames, for ArtCache::forgetRenderer.
    const runtime::Renderer* cacheKey() const { return m_frames.cacheKey(); }
    // Frames that changed in part redraw that part (ChangedFrames::setPartial): on unless the
    // environment says LURKPAW_FULL_REDRAW=1 (a web page says ?redraw=full).
    void setPartialRedraw(bool on) { m_frames.setPartial(on); }
    const runtime::ChangedFrames& frames() const { return m_frames; }

    // The pointer, in stage units; the runtime (and a recording) get them rounded to whole units.
    void press(runtime::Runtime& rt, double x, double y);
    // True when a tap here would reach something: the back end shows a hand.
    bool move(runtime::Runtime& rt, double x, double y);
    void release(runtime::Runtime& rt, double x, double y);

    // A key of the named table; `repeat` when the device repeats a held key. True when the key is
    // the back end's to answer (F11: full screen), which it then does.
    bool key(runtime::Runtime& rt, const runtime::NamedKey& k, bool repeat);
    // Any other key, with the device's own code: the runtime gets it once a press.
    void otherKey(runtime::Runtime& rt, int code, bool repeat);

    // The player looked away (focus lost, minimised, a hidden page) or came back: the game
    // deactivates or activates once for each change. True when it changed.
    bool deactivate(runtime::Runtime& rt);
    bool activate(runtime::Runtime& rt);
    // The device turned: its screen is now taller than wide (or no longer). The game hears of
    // each change once.
    void turn(runtime::Runtime& rt, bool portrait);

    // Writes the player's input from now on to `out` (null: no more) as script lines, with the
    // waits between them on the game clock.
    void record(std::ostream* out) { m_record = out; }

private:
    void note(runtime::Runtime& rt, const std::string& line);

    runtime::ChangedFrames m_frames;
    bool m_mustDraw = true;  // the first frame, or one after redraw()
    bool m_active = true;
    bool m_pressed = false;
    std::ostream* m_record = nullptr;
    double m_lastNoteAt = 0;
};

// LURKPAW_FULL_REDRAW=1 in the environment: every changed frame is drawn whole, to compare with.
bool fullRedrawAsked();

// The script's `tree` (and the web page's lurkpawTree()): the display tree, one object a line,
// the focused one marked while the focus ring shows; no newline after the last line.
std::string treeAnswer(runtime::Runtime& rt);
// The script's `store` (and lurkpawStore()): the game's store as JSON on one line, "{}" before
// the game opened one.
std::string storeAnswer(runtime::Runtime& rt);

}  // namespace platform
