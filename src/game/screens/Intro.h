#pragma once

#include <string>

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The animated title; its buttons come alive on its last frame and report taps as events.
class Intro : public runtime::MovieClip {
public:
    Intro();
    static inline const std::string PLAY_CLICK = "playClick";
    static inline const std::string STORE_CLICK = "storeClick";

private:
    void lastFrame();
    void onPlay(runtime::Event&);
    void onStore(runtime::Event&);
};

}  // namespace lurkpaw
