#pragma once

#include <string>
#include <vector>

#include "game/core/LevelScene.h"

namespace runtime {
class Library;
}

namespace lurkpaw {

// The cat cannot be caught until the right object is tapped: the tap plays the scene's clip,
// the clip signals when the cat shows, and only then does a tap on the cat count.
struct RevealDef {
    const char* id;
    const char* trigger;
    const char* clip;
    const char* catButton;  // path from the scene ("kittyBtn" or "level.kittyBtn"); empty: none
    enum class Trigger { Released, StaysArmed, OnlyOnFrame1, Resume } onTrigger;
    enum class Before { HiddenArmed, VisibleUnarmed, Unarmed } before;
    enum class OnFound { Show, Arm, EndAfterDelay } onFound;
    const char* foundEvent = "kittyFound";
    bool hidesAgain = false;  // "kittyLost" disarms the cat and re-arms the trigger
    int startFrame = 2;
};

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

// The cat's eyes open at a random place for a moment, close, and open again elsewhere.
struct BlinkDef {
    const char* id;
    const char* clip;
    const char* button;  // a child of the clip
    bool shownAtStart;
    int openMin, openMax;
    double openMs;
    int closedFrame;
    double closedMs;
};

class BlinkScene : public LevelScene {
public:
    explicit BlinkScene(const BlinkDef& def);
    static const std::vector<BlinkDef>& table();

private:
    void init() override;
    void open();
    void close();
    void listenButton();
    void onCat(runtime::Event&);

    const BlinkDef& m_def;
    runtime::MovieClip* m_clip = nullptr;
    runtime::DisplayObject* m_button = nullptr;
    runtime::TimerHandle m_open, m_close;
};

// The whole trick is in one clip, which says "kittyFound" when the cat has been tapped.
class ClipScene : public LevelScene {
public:
    ClipScene(const std::string& id, const std::string& clip);

private:
    void init() override;
    void onFound(runtime::Event&);
    std::string m_clipName;
    runtime::DisplayObject* m_clip = nullptr;
};

// A looping clip whose cat button is placed anew on some frames; each time it is, it is armed.
class LoopingCatClip : public runtime::MovieClip {
public:
    LoopingCatClip(const std::string& symbol, const std::vector<int>& armedFrames);

private:
    void arm();
    void onCat(runtime::Event&);
};

// Three tiles to set to a code; the solution is drawn in the scene as a clue.
class Level2 : public LevelScene {
public:
    Level2();
    static constexpr int kSolution[3] = {2, 3, 1};
    bool solved() const;

private:
    void init() override;
    void onTile(runtime::Event& e);
    runtime::MovieClip* m_tiles[3] = {nullptr, nullptr, nullptr};
};

void registerTrickScenes(runtime::Library& library);

}  // namespace lurkpaw
