#pragma once

#include "game/core/Scene.h"

namespace lurkpaw {

// Reached from the home screen: the game's name and version, who made what (art, sound, the
// font and its licence), the libraries and theirs, and where the progress is kept.
class AboutScreen : public Scene {
public:
    AboutScreen();

    void onHome(runtime::Event&);

private:
    void init() override;
};

}  // namespace lurkpaw
