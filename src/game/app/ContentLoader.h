#pragma once

#include <memory>

#include "game/core/Debug.h"
#include "game/core/ScreenKind.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace lurkpaw {

// Holds the one screen on show and swaps it for a fresh instance on request. The old screen is
// dropped without being told: screens remove their own listeners before asking for a change.
class ContentLoader : public runtime::Sprite {
public:
    ContentLoader();
    void loadObject(const ScreenKind& kind);
    runtime::DisplayObject* current() const { return contentHolder->getChildAt(0); }

    std::shared_ptr<runtime::Sprite> contentHolder;

private:
    Debug m_debug{"ContentLoader"};
};

}  // namespace lurkpaw
