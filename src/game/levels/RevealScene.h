#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One reveal scene: which child is the trigger, which clip it plays, and how the cat follows. Most
// scenes play `level` from frame 2 on the trigger's one tap, and arm a drawn kittyBtn on the
// clip's "kittyFound": a row states what differs.
struct RevealDef {
    enum class Trigger {
        Released,      // the first tap plays the clip; the trigger then takes no more taps
        StaysArmed,    // every tap plays the clip again from its start frame
        OnlyOnFrame1,  // a tap plays the clip only while it rests on frame 1
        Resume,        // a tap lets the clip play on from where it stopped, up to the found frame
    };
    enum class Before {
        HiddenArmed,     // the cat button is hidden but already takes taps once shown
        HiddenUnarmed,   // the cat button is hidden and takes no taps
        VisibleUnarmed,  // the cat is drawn but takes no taps yet
        Unarmed,         // the clip shows the cat; its button takes taps only once armed
    };
    enum class OnFound {
        Show,           // the found event shows the cat button
        Arm,            // the found event arms the cat button
        ShowAndArm,     // the found event shows the cat button and arms it
        EndAfterDelay,  // the found event ends the level 600 ms later (no cat button)
    };
    // A button of the scene that switches a part of the clip on (its frame 2) and nothing else.
    struct SideSwitch {
        const char* button = "";
        const char* part = "";  // path from the scene
    };

    const char* id;
    const char* trigger;                 // the child that starts the reveal
    const char* clip = "level";          // the clip that reveals the cat
    const char* catButton = "kittyBtn";  // path from the scene ("level.kittyBtn"); empty: none
    Trigger onTrigger = Trigger::Released;
    Before before = Before::VisibleUnarmed;
    OnFound onFound = OnFound::Arm;
    const char* foundEvent = "kittyFound";
    bool hidesAgain = false;  // "kittyLost" disarms the cat and re-arms the trigger
    int startFrame = 2;
    bool hideAtConstruction = false;  // the cat button is hidden before the scene is placed
    bool hidesTrigger = false;        // the trigger's tap hides it (the clip draws it from then on)
    bool hearsFoundOnce = false;      // the found event is the last one the scene listens to
    const char* triggerTurnsOn = "";  // a part of the clip the trigger's tap switches on (frame 2)
    SideSwitch sideSwitch = {};
    Reactions reactions = {};  // the props that answer a tap with a "not this"

    std::vector<Bind> binds() const;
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
    void onSideSwitch(runtime::Event&);
    void arm(bool on);
    void releaseTrigger();
    void end();

    const RevealDef& m_def;
    runtime::MovieClip* m_clip = nullptr;
    runtime::DisplayObject* m_trigger = nullptr;
    runtime::DisplayObject* m_cat = nullptr;
    runtime::DisplayObject* m_sideSwitch = nullptr;
    runtime::TimerHandle m_endDelay;
};

}  // namespace lurkpaw
