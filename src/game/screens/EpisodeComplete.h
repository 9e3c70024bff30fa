#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// Announces the next episode; its one live button leads to the mini-game when that episode is
// still locked, or straight into it.
class EpisodeComplete : public Scene {
public:
    EpisodeComplete();

private:
    void init() override;
    void onHandleClick(runtime::Event&);
};

}  // namespace lurkpaw
