#pragma once

#include <vector>

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

struct CatClipDef {
    const char* id;  // the library symbol it plays: a clip's id names no level
    int lastFrame;

    // Listened to from the first frame, for the whole clip.
    std::vector<Bind> binds() const { return {{.path = "catBtn", .to = lastFrame, .cat = true}}; }
};

// A puzzle's revealed cat: plays once to its last frame and stays; each tap on its catBtn, from
// its first frame on, says "catClicked".
class CatClip : public runtime::MovieClip {
public:
    explicit CatClip(const CatClipDef& def);
    static const std::vector<CatClipDef>& table();

private:
    void onCat(runtime::Event&);
};

}  // namespace lurkpaw
