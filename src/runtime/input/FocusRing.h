#pragma once

#include <memory>
#include <vector>

#include "runtime/geom/Matrix.h"

namespace runtime {

class DisplayObject;
class Renderer;
class Stage;
class Texture;
struct RenderContext;

// Play without a pointer: a ring over one of the things a tap would reach, moved by direction
// keys (or a pad) and tapped with Enter. Candidates are found by the same tap target as taps,
// finger slop included: a visible object that answers taps and has a point where a tap would
// really reach it (hidden objects and those under an overlay are none). The ring shows on the
// first key and hides when the pointer moves; it is drawn above everything and takes no taps.
class FocusRing {
public:
    enum class Direction { Left, Right, Up, Down };
    struct Candidate {
        DisplayObject* object;
        Point at;     // where a tap reaches it
        Rect bounds;  // its drawn bounds on the stage
    };

    explicit FocusRing(Stage& stage) : m_stage(stage) {}

    std::vector<Candidate> candidates() const;
    // Shows the ring; the first move focuses the candidate nearest the stage's middle.
    void move(Direction d);
    // Taps the focused candidate at its point (one tap, charged like any tap); false if none.
    bool activate();
    void hide() { m_shown = false; }
    // Shows the ring on `o` (a candidate), as if the keys had brought it there.
    void focusOn(DisplayObject* o);
    bool shown() const { return m_shown; }
    // The focused object while it is still a candidate, else null.
    DisplayObject* focused() const;
    void render(RenderContext& ctx);

private:
    const Candidate* find(const std::vector<Candidate>& all, const DisplayObject* o) const;

    Stage& m_stage;
    std::weak_ptr<DisplayObject> m_focus;
    bool m_shown = false;
    std::shared_ptr<Texture> m_dot, m_edge;  // solid blocks, stretched into the ring's edges
};

}  // namespace runtime
