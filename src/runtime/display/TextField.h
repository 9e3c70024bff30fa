#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/platform/Platform.h"

namespace runtime {

// A box of text in the game's font. Its bounds are the box; it takes taps only when
// mouseEnabled is set (off by default, so text on a button never steals the button's tap).
class TextField : public DisplayObject {
public:
    TextField() {
        setClassName("TextField");
        mouseEnabled = false;
    }

    const std::string& text() const { return m_text; }
    void setText(const std::string& t);
    const TextStyle& style() const { return m_style; }
    void setStyle(const TextStyle& s);

    Rect contentBounds() const override { return {0, 0, m_style.width, m_style.height}; }
    void render(RenderContext& ctx, const Matrix& m, double a) override;
    bool hitsContent(Point stagePoint, const Matrix& m) const override;
    bool isInteractive() const override { return true; }

private:
    std::string m_text;
    TextStyle m_style;
    std::map<std::pair<const Renderer*, int>, std::shared_ptr<Texture>> m_textures;
};

}  // namespace runtime
