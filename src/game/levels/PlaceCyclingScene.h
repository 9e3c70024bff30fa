#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One scene that moves its cat from place to place: the clip's frames are the places.
struct PlaceCyclingDef {
    const char* id;
    const char* clip = "level";
    const char* cat = "kitty";    // a child of the clip that says "kittyFound" when tapped
    const char* startEvent = "";  // empty: the cycle runs from placement; else the clip's event
                                  // that brings the cat on (the first switch then comes at once)
    int frameMin, frameMax;       // each place is drawn from these frames
    double everyMs;

    // The cat is listened to once: one and the same child from when it comes on, on every place.
    std::vector<Bind> binds() const {
        Bind places{.path = clip,
                    .inside = {{.path = cat, .frame = frameMin, .to = frameMax, .hears = {"kittyFound"}}}};
        if (*startEvent) {
            places.hears.push_back(startEvent);
            places.inside[0].fromEvent = startEvent;
        }
        return {places};
    }
};

// The clip is switched to a random place at a fixed pace; the cat, a looping clip of its own,
// can be caught only in part of its loop.
class PlaceCyclingScene : public LevelScene {
public:
    explicit PlaceCyclingScene(const PlaceCyclingDef& def);
    static const std::vector<PlaceCyclingDef>& table();

private:
    void init() override;
    void onStart(runtime::Event&);
    void listenCat();
    void change();
    void onFound(runtime::Event&);

    const PlaceCyclingDef& m_def;
    runtime::MovieClip* m_clip = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
    runtime::TimerHandle m_change;
};

}  // namespace lurkpaw
