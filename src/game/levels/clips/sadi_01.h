#pragma once

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// A saree hanging in the saree shop of Level3. Its cloth (the_saadi) can be pulled straight down
// by up to kDragDepth, never sideways nor above where it hangs; pulled down to kFallY it slips
// off its hanger and falls (frames 2 to 29), and stays gone. It tells nobody.
class sadi_01 : public runtime::MovieClip {
public:
    static constexpr double kDragDepth = 310;
    static constexpr double kFallY = 420;

    sadi_01();
    static const SceneRow& row();

private:
    void frame1();
    void frame2();
    void startVastraHaran(runtime::Event&);
    void stopVastraHaran(runtime::Event&);
    void onMouseOut(runtime::Event&);
    void checkSaadiDrop(runtime::Event&);

    runtime::DisplayObject* m_cloth = nullptr;  // the_saadi, while frame 1 shows it
    runtime::Rect m_bounds;
    runtime::Point m_dropAt;
};

}  // namespace lurkpaw
