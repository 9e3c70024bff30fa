// The reference drawing benchmark in a browser: the scenes of bench_draw.cpp (an empty frame,
// background.svg alone, 60 sprites alone, background + 60 sprites) drawn through Runtime::render
// by the WebGL renderer into an 800 x 480 canvas, one pixel read back per frame so that the
// GPU's work (SwiftShader's, headless) falls inside the frame. bench/web/run.mjs draws them in
// blocks (window.lurkpawBenchBlock), taking turns with the peer engines of peers.html, so that
// a burst of load elsewhere lands on all of them.

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/web/WebPlatform.h"
#include "platform/web/WebRenderer.h"
#include "runtime/Runtime.h"
#include "runtime/display/Shape.h"

#include "../ReferenceScene.h"

extern "C" {
void lk_prepare(const char* artDir, const char* soundDir, const char* boldFont, const char* regularFont,
                const char* first, const char* soon);
char* lk_gl_renderer();
}

namespace {

constexpr int kWarmUp = 10;

using bench::Scene;
constexpr Scene kScenes[] = {Scene::Empty, Scene::Background, Scene::SpritesOnly, Scene::Reference};

struct Bench {
    platform::WebPlatform platform{"/bench/data"};
    std::unique_ptr<platform::WebRenderer> renderer;
    std::string answer;
};

Bench& theBench() {
    static Bench b;
    return b;
}

}  // namespace

// One block of `frames` timed frames of scene `scene` (0 empty, 1 background, 2 sprites only,
// 3 the reference), in a runtime of its own as on the desktop, after a first frame that
// rasterises the art and a few untimed ones; the times and what was rasterised, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lurkpaw_bench_block(int scene, int frames) {
    auto& b = theBench();
    runtime::RuntimeOptions options;
    options.assetsDir = "/bench";
    options.dataDir = "/bench/data";
    options.seed = 1;
    const Scene which = kScenes[std::clamp(scene, 0, 3)];
    std::ostringstream j;
    {
        runtime::Runtime rt(b.platform, options);
        bench::ReferenceScene drawn(rt, which);
        auto& r = *b.renderer;
        const auto stage = r.stageRect();
        std::uint64_t frame = 0;
        std::uint32_t pixel = 0;
        auto draw = [&] {
            drawn.place(frame);
            rt.render(r);
            pixel = r.readPixel(stage.x + stage.width / 2, stage.y + stage.height / 2);
            ++frame;
        };
        draw();  // the first frame rasterises the art; later ones must only draw it
        const int first = rt.art().rasterCount();
        for (int i = 0; i < kWarmUp; ++i) draw();
        j << "{\"times\":[";
        for (int i = 0; i < frames; ++i) {
            const double t0 = emscripten_get_now();
            draw();
            j << (i ? "," : "") << emscripten_get_now() - t0;
        }
        const bool opaque = which == Scene::Background || which == Scene::Reference;
        j << "],\"rasters_first_frame\":" << first
          << ",\"rasters_after_first_frame\":" << rt.art().rasterCount() - first
          << ",\"drawn\":" << (opaque && (pixel & 0xffffffu) == 0 ? "false" : "true") << "}";
        rt.art().forgetRenderer(&r);
    }
    b.answer = j.str();
    return b.answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void lurkpaw_web_start() {
    auto& b = theBench();
    // Frames drawn whole, as the reference scene changes everywhere every frame; the canvas is
    // kept as the game's page keeps it, so that the figures are the game's.
    b.renderer = std::make_unique<platform::WebRenderer>("#canvas");
    std::string error;
    if (!b.renderer->ok(error)) {
        EM_ASM({ window.lurkpawBenchInfo = JSON.stringify({error : UTF8ToString($0)}); }, error.c_str());
        return;
    }
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    b.renderer->setOutputSize(w, h);
    char* gl = lk_gl_renderer();
    std::ostringstream info;
    info << "{\"gl_renderer\":\"" << gl << "\",\"output_size\":\"" << b.renderer->stageRect().width << "x"
         << b.renderer->stageRect().height << "\"}";
    std::free(gl);
    EM_ASM(
        {
            window.lurkpawBenchBlock = function(scene, frames) {
                return UTF8ToString(Module._lurkpaw_bench_block(scene, frames));
            };
            window.lurkpawBenchInfo = UTF8ToString($0);
        },
        info.str().c_str());
}

int main() {
    // All of the art before the benchmark begins.
    lk_prepare("/bench/art", "/bench/sound", "/fonts/Quicksand-Bold.ttf", "/fonts/Quicksand-Medium.ttf", "",
               "");
    return 0;
}
