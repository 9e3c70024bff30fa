#pragma once

#include "game/core/Debug.h"
#include "game/core/Scene.h"

namespace runtime {
class IOErrorEvent;
}

namespace lurkpaw {

// The splash: fades the maker's caption in and out, asks for the home screen 5 s after it
// appeared (or later, once the home screen's art is ready to show), and meanwhile loads the
// first-run configuration (first start only) and the episodes. The loads finish even if it is replaced
// sooner; the fades and the move home stop with it, so a player who has already left the splash is not sent
// home again.
class TARNLoader : public Scene {
public:
    TARNLoader();

private:
    void init() override;
    void fadeOut();
    void jump();
    // What the first-run file is loaded for.
    enum class Config { All, KeepingProgress, BudgetsOnly };
    void loadConfig(Config what = Config::All);
    void loadEpisodes();
    void onConfig(runtime::Event& e);
    void onEpisodes(runtime::Event& e);
    void onError(runtime::IOErrorEvent& e);

    static constexpr double kReadyCheckMs = 100;
    Debug m_debug{"TARNLoader", true};
    Config m_config = Config::All;
};

}  // namespace lurkpaw
