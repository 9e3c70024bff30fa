#pragma once

#include <string>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The animated title; its buttons answer from the moment they are drawn and report taps as
// events. A tap or key during the intro (the home screen passes them on) jumps it to its end.
class Intro : public runtime::MovieClip {
public:
    Intro();
    static inline const std::string PLAY_CLICK = "playClick";
    static inline const std::string STORE_CLICK = "storeClick";

    // True once the intro has reached its last frame and rests there.
    bool landed() const { return m_landed; }
    // Jumps to the last frame: everything in place, the buttons live.
    void skipIntro();

private:
    void lastFrame();
    void liven();
    void onFrame(runtime::Event&);
    void onPlay(runtime::Event&);
    void onStore(runtime::Event&);

    bool m_landed = false;
};

}  // namespace lurkpaw
