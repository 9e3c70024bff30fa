#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// The speaker on the home screen and the pause overlay: frame 1 sound on, frame 2 off. A tap
// turns music and meows on or off for good (remembered across runs); the M key does the same,
// and every speaker on show follows.
class SoundButton : public Scene {
public:
    explicit SoundButton(const runtime::Symbol& symbol);

private:
    void init() override;
    void show();
    void onTap(runtime::Event& e);
    void onChanged(runtime::Event&);
};

}  // namespace lurkpaw
