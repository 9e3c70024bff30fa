#pragma once

#include <vector>

#include "game/core/LevelScene.h"

namespace lurkpaw {

// One reveal scene: which child is the trigger, which clip it plays, and how the cat follows.
struct RevealDef {
    enum class Trigger {
        Released,      // the first tap plays the clip; the trigger then takes no more taps
        StaysArmed,    // every tap plays the clip again from its start frame
        OnlyOnFrame1,  // a tap plays the clip only while it rests on frame 1
        Resume,        // a tap lets the clip play on from where it stopped
    };
    enum class Before {
        HiddenArmed,     // the cat button is hidden but already takes taps once shown
        VisibleUnarmed,  // the cat is drawn but takes no taps yet
        Unarmed,         // the clip shows the cat; its button takes taps only once armed
    };
    enum class OnFound {
        Show,           // the found event shows the cat button
        Arm,            // the found event arms the cat button
        EndAfterDelay,  // the found event ends the level 600 ms later (no cat button)
    };

    const char* id;
    const char* trigger;    // the child that starts the reveal
    const char* clip;       // the clip that reveals the cat
    const char* catButton;  // path from the scene ("kittyBtn" or "level.kittyBtn"); empty: none
    Trigger onTrigger;
    Before before;
    OnFound onFound;
    const char* foundEvent = "kittyFound";
    bool hidesAgain = false;  // "kittyLost" disarms the cat and re-arms the trigger
    int startFrame = 2;
};

// The cat cannot be caught until the right object is tapped: the tap plays the scene's clip,
// the clip signals when the cat shows, and only then does a tap on the cat count.
class RevealScene : public LevelScene {
public:
    explicit RevealScene(const RevealDef& def);
    static const std::vector<RevealDef>& table();

private:
    void init() override;
    void onTrigger(runtime::Event&);
    void onFound(runtime::Event&);
    void onLost(runtime::Event&);
    void onCat(runtime::Event&);
    void arm(bool on);
    void end();

    const RevealDef& m_def;
    runtime::MovieClip* m_clip = nullptr;
    runtime::DisplayObject* m_trigger = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
    runtime::TimerHandle m_endDelay;
};

}  // namespace lurkpaw
