// A headless screenshot: HeadlessPlatform::draw at scale 1 (SDL's software renderer into a
// surface, read back as pixels), once the art of the frame is in the cache.

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "game/Game.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"

namespace {

void drawScreenshots(benchmark::State& state, runtime::Runtime& rt, platform::HeadlessPlatform& platform) {
    runtime::Image first = platform.draw(rt, 1.0);  // rasterises the art
    if (first.width != 800 || first.height != 480) {
        state.SkipWithError("no 800 x 480 screenshot");
        return;
    }
    const int rasters = rt.art().rasterCount();
    for (auto _ : state) {
        runtime::Image img = platform.draw(rt, 1.0);
        benchmark::DoNotOptimize(img.pixels.data());
    }
    state.counters["rasters_after_first"] = rt.art().rasterCount() - rasters;
}

// The test library's Main: a background, clips, a button and a text field.
void BM_ScreenshotFixtureMain(benchmark::State& state) {
    bench::TempDir data;
    platform::HeadlessPlatform platform;
    runtime::RuntimeOptions o;
    o.assetsDir = LURKPAW_FIXTURES_DIR;
    o.dataDir = data.path();
    o.seed = 1;
    runtime::Runtime rt(platform, o);
    rt.library().loadDirectory(rt.platform(), o.assetsDir + "/library");
    rt.stage().addChild(rt.library().create("Main"));
    drawScreenshots(state, rt, platform);
}

// The game itself, booted as the binary boots it, half a second in.
void BM_ScreenshotGameStart(benchmark::State& state) {
    bench::TempDir data;
    platform::HeadlessPlatform platform;
    runtime::RuntimeOptions o;
    o.assetsDir = LURKPAW_ASSETS_DIR;
    o.dataDir = data.path();
    o.seed = 1;
    // The game's start-up lines would bury the benchmark's own output.
    runtime::Console::setSink([](const std::string&) {});
    runtime::Runtime rt(platform, o);
    rt.library().loadDirectory(rt.platform(), o.assetsDir + "/library");
    lurkpaw::registerGame(rt.library());
    lurkpaw::startGame(rt);
    rt.activate();
    rt.advance(500);
    drawScreenshots(state, rt, platform);
    runtime::Console::setSink({});
}

BENCHMARK(BM_ScreenshotFixtureMain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotGameStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
