#pragma once

#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// An arrow of the paging menu: frame 1 disabled, frame 2 enabled. A tap stops right here (no
// listener above it, the stage's tap counter included, sees it) and says "CustomClick".
class CustomButton : public runtime::MovieClip {
public:
    explicit CustomButton(const runtime::Symbol& symbol);
    bool enableButton() const { return currentFrame() != 1; }
    void setEnableButton(bool on);
    static inline const std::string CUSTOM_CLICK = "CustomClick";

private:
    void onTap(runtime::Event& e);
};

}  // namespace lurkpaw
