#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/platform/Platform.h"

namespace runtime {

class Runtime;

// Draws only frames that differ from the last one drawn, and of those only the part that
// changed: the tree is first drawn into a list of quads (texture, transform, alpha, where on the
// stage it can change pixels), and the list goes to the renderer only when it changed. A still
// screen then costs the walk of the tree, not the filling of its pixels; a screen where one
// small thing moves costs the filling of that thing's old and new place.
class ChangedFrames {
public:
    // Draws on `r` when the picture changed since the last call, or when `force` (the window
    // was resized or uncovered: drawn whole). True when it drew.
    bool render(Runtime& rt, Renderer& r, bool force = false);
    ChangedFrames();
    ~ChangedFrames();
    // What the art cache knows as the renderer of these frames (null before the first), for
    // ArtCache::forgetRenderer.
    const Renderer* cacheKey() const;

    // Partial redraw (on by default): a frame that changed in less than kPartShare of the stage
    // redraws only the places of the quads that changed, old and new, gathered into at most
    // kMaxParts rectangles, on a renderer that kept the last frame. Off, every changed frame is
    // drawn whole.
    void setPartial(bool on) { m_partial = on; }
    bool partial() const { return m_partial; }
    static constexpr double kPartShare = 0.5;
    static constexpr size_t kMaxParts = 4;

    // What has been drawn so far: frames whole and in part, and the stage area (square units)
    // that the partial frames redrew.
    struct Counts {
        std::uint64_t whole = 0;
        std::uint64_t part = 0;
        double partArea = 0;
    };
    const Counts& counts() const { return m_counts; }

    struct Quad {
        const Texture* texture;
        std::uint64_t serial;
        Matrix m;
        double alpha;
        Rect bounds;  // where on the stage the draw can change pixels; empty: nowhere
        bool exact;   // the renderer may cut it with a clip (Renderer::clipsExactly)
        Rect whole;   // when not: the whole rectangle it is drawn as, which no clip may cut
        bool operator==(const Quad& o) const {
            return serial == o.serial && alpha == o.alpha && m.a == o.m.a && m.b == o.m.b && m.c == o.m.c &&
                   m.d == o.m.d && m.tx == o.m.tx && m.ty == o.m.ty;
        }
    };
    // Where two lists of quads drawn in order give different pixels: the places of the quads
    // that are not in both in the same order, old and new places alike (none when the same).
    static std::vector<Rect> changedPlaces(const std::vector<Quad>& before, const std::vector<Quad>& after);
    // Those places widened by a pixel (stage units), within the stage, gathered into at most
    // kMaxParts rectangles.
    static std::vector<Rect> parts(std::vector<Rect> places, double pixel);
    // A part widened until the renderer's clip cuts none of the quads it must draw whole.
    static Rect holdingWhole(Rect part, const std::vector<Quad>& quads, double pixel);

private:
    // Takes the frame down instead of drawing it. Kept, so that the art cache, which keys its
    // textures by renderer, finds them again frame after frame.
    class Recorder;
    std::unique_ptr<Recorder> m_recorder;
    std::vector<Quad> m_last, m_now;
    bool m_drawn = false;
    bool m_partial = true;
    int m_wholeRun = 0;  // whole frames drawn in a row because most of the picture changed
    Counts m_counts;
};

}  // namespace runtime
