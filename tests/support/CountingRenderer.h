/*
 * Stands in for a real renderer by drawing nothing and only counting begun frames and texture
 * draws in public fields that tests can read or reset. Every texture is 4 x 4 whatever the image,
 * and the pixel scale is fixed at 1.
 */
#pragma once

#include <memory>
#include <string>

#include "runtime/platform/Platform.h"

namespace testsupport {

// Counts what reaches the screen; makes plain textures.
class CountingRenderer : public runtime::Renderer {
public:
    struct Tex : runtime::Texture {
        int width() const override { return 4; }
        int height() const override { return 4; }
    };
    std::shared_ptr<runtime::Texture> createTexture(const runtime::Image&) override {
        return std::make_shared<Tex>();
    }
    void beginFrame() override { ++frames; }
    void drawTexture(const runtime::Texture&, const runtime::Matrix&, double) override { ++quads; }
    void endFrame() override {}
    double pixelScale() const override { return 1; }
    std::string name() const override { return "counting"; }
    int frames = 0, quads = 0;
};

}  // namespace testsupport
