#pragma once

#include <vector>

namespace runtime {
class MovieClip;
}

namespace lurkpaw {

struct Bind;

// A prop that is neither a spot nor a trigger still answers a tap, with a short "not this" of
// its own, as the canteen's bottle rocks on nothing. It moves the prop and nothing else: it
// changes no frame, shows no cat, and the tap is charged as every tap is.
struct Reaction {
    enum class Kind {
        Wobble,  // rocks on its base: a thing standing on the floor or a shelf
        Sway,    // swings from its top: a thing that hangs (a curtain, a note on a pin, laundry)
        Rattle,  // a short shudder on the spot: furniture, a door, a box, a machine
        Hop,     // starts and hops: an animal, a toy that seems alive
        Puff,    // swells a little and settles: soft things (a sack, a heap, a bed); it only ever
                 // grows, so it never uncovers what lies behind it
    };
    const char* prop;  // path from the scene
    Kind kind;
    // Pieces drawn as one thing with the prop (a box's lid and front): they move with it, about
    // the same point, and a tap on any of them plays the reaction.
    std::vector<const char*> with = {};
    // Pieces that sit on it (tiles on a box): they move with it but keep their own taps.
    std::vector<const char*> carries = {};
};

// The props of a scene that answer with a reaction, and when they do.
struct Reactions {
    std::vector<Reaction> props;
    // They answer only while this clip (path from the scene) rests on `idleFrame`, before the
    // trick is under way: from then on its pieces belong to its show, which a wobble would
    // fight. Empty: they always answer.
    const char* whileClip = "";
    int idleFrame = 1;

    bool empty() const { return props.empty(); }
    // The children they reach: each prop and piece, and the clip they wait on.
    std::vector<Bind> binds() const;
};

// Puts each prop's reaction on taps on it (and on the pieces that go with it), also on a piece
// its clip builds anew. Paths the drawing lacks are reported and skipped.
void attachReactions(runtime::MovieClip& scene, const Reactions& reactions);

// How long a reaction of that kind plays, in frames of the timeline.
int reactionFrames(Reaction::Kind kind);

}  // namespace lurkpaw
