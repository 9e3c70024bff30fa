// Game-level logic costs, headless on the real assets: a screen change through the controller
// (the new screen built and placed) and the construction of a level scene alone.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace {

// Display objects in a tree, its root included.
int countObjects(const runtime::DisplayObject* o) {
    if (!o) return 0;
    int n = 1;
    if (auto* c = dynamic_cast<const runtime::DisplayObjectContainer*>(o))
        for (int i = 0; i < c->numChildren(); ++i) n += countObjects(c->getChildAt(i));
    return n;
}

runtime::DisplayObject* shownScreen(runtime::Runtime& rt) {
    auto* main = dynamic_cast<runtime::DisplayObjectContainer*>(rt.stage().getChildAt(0));
    auto* loader = main ? main->getChildByName<runtime::DisplayObjectContainer>("contentLoader") : nullptr;
    auto* holder =
        loader ? loader->getChildByName<runtime::DisplayObjectContainer>("contentHolder") : nullptr;
    return holder && holder->numChildren() ? holder->getChildAt(0) : nullptr;
}

// Repeated changes to one screen, each replacing the previous instance of it, with its art
// already rasterised; one untimed step after each so every screen lives a frame, as in play.
void BM_ScreenChange(benchmark::State& state, const std::string& target) {
    platform::HeadlessPlatform platform;
    bench::GameRun run(platform);
    auto& rt = run.rt();
    rt.advance(bench::kHomeAfterIntroMs);
    run.changeTo(target);
    rt.advance(rt.frameMs());
    platform.draw(rt, 1.0);
    const int rasters = rt.art().rasterCount();

    bench::IterationTimes times(state);
    for (auto _ : state) {
        times.start();
        run.changeTo(target);
        times.stop();
        rt.advance(rt.frameMs());
    }
    times.report();
    state.counters["objects"] = countObjects(shownScreen(rt));
    state.counters["rasters_after_warm_up"] = rt.art().rasterCount() - rasters;
    if (run.screen() != target) state.SkipWithError(("ended on " + run.screen()).c_str());
}

// The first change to a screen in a fresh run (on the home screen after its intro): its art is
// read for the first time and nothing of it has been drawn.
void BM_ScreenChangeCold(benchmark::State& state, const std::string& target) {
    bench::IterationTimes times(state);
    for (auto _ : state) {
        platform::HeadlessPlatform platform;
        bench::GameRun run(platform);
        run.rt().advance(bench::kHomeAfterIntroMs);
        times.start();
        run.changeTo(target);
        times.stop();
        if (run.screen() != target) {
            state.SkipWithError(("ended on " + run.screen()).c_str());
            break;
        }
    }
    times.report();
}

// Construction only: the scene is neither placed nor kept, and its destruction is not timed.
void BM_SceneCreate(benchmark::State& state, const std::string& name) {
    platform::HeadlessPlatform platform;
    bench::GameRun run(platform);
    auto& rt = run.rt();
    rt.advance(bench::kHomeAfterIntroMs);
    const auto t0 = std::chrono::steady_clock::now();
    auto scene = rt.library().create(name);
    const double firstMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const int objects = countObjects(scene.get());
    scene.reset();

    bench::IterationTimes times(state);
    for (auto _ : state) {
        times.start();
        auto s = rt.library().create(name);
        times.stop();
        benchmark::DoNotOptimize(s.get());
        s.reset();
    }
    times.report();
    state.counters["objects"] = objects;
    state.counters["first_create_ms"] = firstMs;
}

const std::vector<std::string> kChangeTargets = {"HomeScreen", "MenuScreen", "Backyard1", "Level48"};
const std::vector<std::string> kColdTargets = {"Backyard1"};
const std::vector<std::string> kScenes = {"Backyard1",  "RestaurentKitchen3", "FishMarketLevel5",
                                          "CarParking", "Tutorial_02",        "Level48"};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<std::string> missing;
    auto drawn = [&](const std::vector<std::string>& names) { return bench::drawnClasses(names, missing); };
    for (auto& name : drawn(kChangeTargets))
        benchmark::RegisterBenchmark(("BM_ScreenChange/" + name).c_str(), BM_ScreenChange, name)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
    for (auto& name : drawn(kColdTargets))
        benchmark::RegisterBenchmark(("BM_ScreenChangeCold/" + name).c_str(), BM_ScreenChangeCold, name)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(12);
    for (auto& name : drawn(kScenes))
        benchmark::RegisterBenchmark(("BM_SceneCreate/" + name).c_str(), BM_SceneCreate, name)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
    bench::reportMissing(missing);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
