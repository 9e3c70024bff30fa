#pragma once

#include "game/app/Debug.h"
#include "runtime/display/MovieClip.h"

namespace runtime {
class IOErrorEvent;
}

namespace lurkpaw {

// The splash: fades the maker's caption in and out, asks for the home screen 5 s after it
// appeared, and meanwhile loads the first-run configuration (first start only) and the
// episodes. Its tweens and loads finish even if it is replaced sooner.
class TARNLoader : public runtime::MovieClip {
public:
    TARNLoader();

private:
    void onAdded(runtime::Event&);
    void fadeOut();
    void jump();
    void loadConfig();
    void loadEpisodes();
    void onConfig(runtime::Event& e);
    void onEpisodes(runtime::Event& e);
    void onError(runtime::IOErrorEvent& e);

    Debug m_debug{"TARNLoader", true};
};

}  // namespace lurkpaw
