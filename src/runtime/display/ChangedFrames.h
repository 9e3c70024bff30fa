#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/platform/Platform.h"

namespace runtime {

class Runtime;

// Draws only frames that differ from the last one drawn: the tree is first drawn into a list of
// quads (texture, transform, alpha), and the list goes to the renderer only when it changed. A
// still screen then costs the walk of the tree, not the filling of its pixels.
class ChangedFrames {
public:
    // Draws on `r` when the picture changed since the last call, or when `force` (the window
    // was resized or uncovered). True when it drew.
    bool render(Runtime& rt, Renderer& r, bool force = false);
    ChangedFrames();
    ~ChangedFrames();
    // What the art cache knows as the renderer of these frames (null before the first), for
    // ArtCache::forgetRenderer.
    const Renderer* cacheKey() const;

    struct Quad {
        const Texture* texture;
        std::uint64_t serial;
        Matrix m;
        double alpha;
        bool operator==(const Quad& o) const {
            return serial == o.serial && alpha == o.alpha && m.a == o.m.a && m.b == o.m.b && m.c == o.m.c &&
                   m.d == o.m.d && m.tx == o.m.tx && m.ty == o.m.ty;
        }
    };

private:
    // Takes the frame down instead of drawing it. Kept, so that the art cache, which keys its
    // textures by renderer, finds them again frame after frame.
    class Recorder;
    std::unique_ptr<Recorder> m_recorder;
    std::vector<Quad> m_last, m_now;
    bool m_drawn = false;
};

}  // namespace runtime
