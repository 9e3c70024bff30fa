#pragma once

#include <memory>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/library/Symbol.h"

namespace runtime {

// A button: up and down pictures and a tappable area (the hit state, or the up picture's
// pixels). It shows the down picture while a press that began on it is held over it.
class SimpleButton : public DisplayObject {
public:
    explicit SimpleButton(const Symbol* symbol);

    bool enabled = true;

    Rect contentBounds() const override;
    void render(RenderContext& ctx, const Matrix& m, double a) override;
    bool hitsContent(Point stagePoint, const Matrix& m) const override;
    bool isInteractive() const override { return true; }

    Sprite& upState() { return *m_up; }
    Sprite& downState() { return *m_down; }

private:
    bool showsDown() const;
    std::shared_ptr<Sprite> m_up, m_over, m_down, m_hit;
    bool m_hasHit = false;
};

}  // namespace runtime
