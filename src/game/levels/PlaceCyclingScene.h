#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One scene that moves its cat from place to place: the clip's frames are the places.
struct PlaceCyclingDef {
    const char* id;
    const char* clip = "level";
    const char* cat = "level.kitty";  // path from the scene; a clip that says "kittyFound" when tapped
    const char* startEvent = "";      // empty: the cycle runs from placement; else the clip's event
                                      // that brings the cat on (the first switch then comes at once)
    int frameMin, frameMax;           // each place is drawn from these frames
    double everyMs;

    std::vector<Bind> binds() const {
        std::vector<Bind> out = {{.path = clip}, {.path = cat, .hears = {"kittyFound"}}};
        if (*startEvent) out[0].hears.push_back(startEvent);
        return out;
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
