#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// How one drawing is dressed for each level that shares it (the light, the walls, the props):
// a clip whose frames are labelled with those levels' ids. Placed in a level it shows the frame of
// that level (the nearest container whose class is one of its labels), elsewhere its first.
// It only ever stands still.
class Dressing : public runtime::MovieClip {
public:
    explicit Dressing(const runtime::Symbol& symbol);

private:
    void onAdded(runtime::Event&);
};

}  // namespace lurkpaw
