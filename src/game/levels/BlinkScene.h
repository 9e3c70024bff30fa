#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One blinking scene: where the eyes open, for how long, and where they rest shut.
struct BlinkDef {
    const char* id;
    const char* clip = "level";
    const char* button = "kittyBtn";  // a child of the clip
    bool shownAtStart = false;
    int openMin, openMax;  // the eyes open on a frame drawn from this range
    double openMs = 700;
    int closedFrame;
    double closedMs = 1000;

    std::vector<Bind> binds() const;
};

// The cat's eyes open at a random place for a moment, close, and open again elsewhere.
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

}  // namespace lurkpaw
