#include "game/ui/SaveNotice.h"

#include "runtime/Runtime.h"

namespace lurkpaw {

SaveNotice::SaveNotice() : Scene("SaveNotice") {
    name = "saveNotice";
}

void SaveNotice::watch(runtime::Runtime& rt) {
    rt.stage().addListener(runtime::Event::STORE_REFUSED, [&rt](runtime::Event&) {
        // Over the shell and everything it opens; the runtime sends this once a run.
        rt.stage().addChild(runtime::make<SaveNotice>());
    });
}

void SaveNotice::init() {
    // Not a thing to tap: a tap where it lies reaches the scene under it.
    mouseEnabled = false;
    mouseChildren = false;
    after(kShownMs, [this] {
        tween(this, kFadeMs, {{{runtime::TweenProp::Alpha, 0}}, 0, runtime::Ease::QuadIn, [this] {
                                  auto keep = shared_from_this();  // it outlives its own removal
                                  if (auto* p = parent()) p->removeChild(this);
                              }});
    });
}

}  // namespace lurkpaw
