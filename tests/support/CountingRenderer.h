#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/platform/Platform.h"

namespace testsupport {

// Counts what reaches the screen; makes plain textures of the images' sizes. With `keeps` it
// keeps its frames as a window would for partial redraw, and notes where each part was clipped.
class CountingRenderer : public runtime::Renderer {
public:
    struct Tex : runtime::Texture {
        Tex() = default;
        Tex(int w, int h) : w(w), h(h) {}
        int width() const override { return w; }
        int height() const override { return h; }
        int w = 4, h = 4;
    };
    std::shared_ptr<runtime::Texture> createTexture(const runtime::Image& image) override {
        return std::make_shared<Tex>(image.width, image.height);
    }
    void beginFrame() override {
        ++frames;
        ++wholeFrames;
        clips.clear();
        quadsThisFrame = 0;
    }
    bool beginFrameIn(runtime::Rect& area) override {
        if (!keeps || !kept) return false;
        if (!open) {
            ++frames;
            ++partFrames;
            quadsThisFrame = 0;
            clips.clear();
            open = true;
        }
        clips.push_back(area);
        return true;
    }
    void drawTexture(const runtime::Texture&, const runtime::Matrix&, double) override {
        ++quads;
        ++quadsThisFrame;
    }
    void endFrame() override {
        kept = keeps;
        open = false;
    }
    double pixelScale() const override { return 1; }
    std::string name() const override { return "counting"; }

    int frames = 0, quads = 0;
    bool keeps = false;
    bool kept = false;
    bool open = false;  // a frame in part is being drawn
    int wholeFrames = 0, partFrames = 0;
    int quadsThisFrame = 0;
    std::vector<runtime::Rect> clips;  // the parts of the last frame drawn in part
};

}  // namespace testsupport
