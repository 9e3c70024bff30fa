#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The celebration for one episode number (frames 2 to 15 of EpisodeComplete): at its last frame
// it shows the mini-game button or the next-episode button.
class EpisodeContinue : public runtime::MovieClip {
public:
    explicit EpisodeContinue(const runtime::Symbol& symbol);

private:
    void lastFrame();
    void onButton(runtime::Event&);
};

}  // namespace lurkpaw
