#pragma once

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// The city bedroom's almirah with the cat in it (LEVEL_BEDROOM_01_WARDROBE_WITH_CAT_SET_2): the
// doors open and the cat shows itself; on frame 18 the clip waits for one tap anywhere on it,
// then the clothes slide aside and it stays on frame 76. It tells nothing, so the cat stays on
// show until it is tapped (the spot's business).
class WardrobeWithSteps : public runtime::MovieClip {
public:
    static constexpr const char* SYMBOL = "LEVEL_BEDROOM_01_WARDROBE_WITH_CAT_SET_2";
    WardrobeWithSteps();
    static const SceneRow& row();

private:
    void frame18();
    void clothesHandler(runtime::Event&);
};

}  // namespace lurkpaw
