// The reference drawing benchmark in a browser: the scenes of bench_draw.cpp (an empty frame,
// background.svg alone, 60 sprites alone, background + 60 sprites) drawn through Runtime::render
// by the WebGL renderer into an 800 x 480 canvas, one pixel read back per frame so that the
// GPU's work (SwiftShader's, headless) falls inside the frame. The repetitions take turns by
// scene, so a burst of load elsewhere lands on all of them. The figures end up as JSON in
// window.lurkpawBench; bench/web/run.mjs reads them.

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
void lk_prepare(const char* artDir, const char* soundDir, const char* boldFont, const char* regularFont);
char* lk_gl_renderer();
}

namespace {

constexpr int kRepetitions = 5;
constexpr int kFramesPerRun = 150;
constexpr int kWarmUp = 10;

using bench::Scene;
struct Case {
    const char* name;
    Scene scene;
    std::vector<double> ms;       // every timed frame of every repetition
    std::vector<double> runMean;  // each repetition's mean
    int rastersFirstFrame = 0;
    int rastersAfter = 0;
    std::uint32_t lastPixel = 0;
};

struct Bench {
    platform::WebPlatform platform{"/bench/data"};
    std::unique_ptr<platform::WebRenderer> renderer;
    std::vector<Case> cases{{"BM_FrameEmpty", Scene::Empty, {}, {}},
                            {"BM_FrameBackground", Scene::Background, {}, {}},
                            {"BM_FrameSprites60Only", Scene::SpritesOnly, {}, {}},
                            {"BM_FrameReference60", Scene::Reference, {}, {}}};
    int run = 0;
};

Bench& theBench() {
    static Bench b;
    return b;
}

// One repetition of one scene, in a runtime of its own as on the desktop.
void runCase(Case& c) {
    auto& b = theBench();
    runtime::RuntimeOptions options;
    options.assetsDir = "/bench";
    options.dataDir = "/bench/data";
    options.seed = 1;
    runtime::Runtime rt(b.platform, options);
    bench::ReferenceScene drawn(rt, c.scene);

    auto& r = *b.renderer;
    const auto stage = r.stageRect();
    std::uint64_t frame = 0;
    auto draw = [&] {
        drawn.place(frame);
        rt.render(r);
        c.lastPixel = r.readPixel(stage.x + stage.width / 2, stage.y + stage.height / 2);
        ++frame;
    };
    draw();  // the first frame rasterises the art; later ones must only draw it
    const int first = rt.art().rasterCount();
    for (int i = 0; i < kWarmUp; ++i) draw();
    double sum = 0;
    for (int i = 0; i < kFramesPerRun; ++i) {
        const double t0 = emscripten_get_now();
        draw();
        const double ms = emscripten_get_now() - t0;
        c.ms.push_back(ms);
        sum += ms;
    }
    c.runMean.push_back(sum / kFramesPerRun);
    c.rastersFirstFrame = first;
    c.rastersAfter = std::max(c.rastersAfter, rt.art().rasterCount() - first);
    rt.art().forgetRenderer(&r);
}

double rank(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

void report() {
    auto& b = theBench();
    char* gl = lk_gl_renderer();
    std::ostringstream j;
    j << "{\"gl_renderer\":\"" << gl << "\",\"output_size\":\"" << b.renderer->stageRect().width << "x"
      << b.renderer->stageRect().height << "\",\"benchmarks\":[";
    std::free(gl);
    for (size_t k = 0; k < b.cases.size(); ++k) {
        const Case& c = b.cases[k];
        double sum = 0;
        for (double v : c.ms) sum += v;
        const bool opaque = c.scene == Scene::Background || c.scene == Scene::Reference;
        j << (k ? "," : "") << "{\"name\":\"" << c.name << "\",\"mean_ms\":" << sum / c.ms.size()
          << ",\"p50_ms\":" << rank(c.ms, 0.5) << ",\"p99_ms\":" << rank(c.ms, 0.99)
          << ",\"max_ms\":" << rank(c.ms, 1) << ",\"samples\":" << c.ms.size()
          << ",\"rasters_first_frame\":" << c.rastersFirstFrame
          << ",\"rasters_after_first_frame\":" << c.rastersAfter
          << ",\"drawn\":" << (opaque && (c.lastPixel & 0xffffffu) == 0 ? "false" : "true")
          << ",\"run_means\":[";
        for (size_t i = 0; i < c.runMean.size(); ++i) j << (i ? "," : "") << c.runMean[i];
        j << "]}";
    }
    j << "]}";
    EM_ASM({ window.lurkpawBench = UTF8ToString($0); }, j.str().c_str());
}

// One scene's repetition per browser task, so the page stays alive between them.
void next(void*) {
    auto& b = theBench();
    const int n = static_cast<int>(b.cases.size());
    if (b.run >= kRepetitions * n) return report();
    runCase(b.cases[b.run % n]);
    ++b.run;
    emscripten_async_call(next, nullptr, 0);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lurkpaw_web_start() {
    auto& b = theBench();
    b.renderer = std::make_unique<platform::WebRenderer>("#canvas");
    std::string error;
    if (!b.renderer->ok(error)) {
        EM_ASM({ window.lurkpawBench = JSON.stringify({error : UTF8ToString($0)}); }, error.c_str());
        return;
    }
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    b.renderer->setOutputSize(w, h);
    emscripten_async_call(next, nullptr, 0);
}

int main() {
    lk_prepare("/bench/art", "/bench/sound", "/fonts/Quicksand-Bold.ttf", "/fonts/Quicksand-Medium.ttf");
    return 0;
}
