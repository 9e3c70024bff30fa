#pragma once

#include <vector>

#include "game/core/LevelScene.h"

namespace lurkpaw {

// One scene that moves its cat from place to place: the clip's frames are the places.
struct PlaceCyclingDef {
    const char* id;
    const char* clip;
    const char* cat;         // path from the scene; a clip that says "kittyFound" when tapped
    const char* startEvent;  // empty: the cycle runs from placement; else the clip's event that
                             // brings the cat on (the first switch then comes at once)
    int frameMin, frameMax;  // each place is drawn from these frames
    double everyMs;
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
