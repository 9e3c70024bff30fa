// The art cache: ArtAsset::texture for a (renderer, scale) pair it already holds, against one it
// must rasterise (librsvg) and upload. Drawn into an offscreen SDL software renderer, as the
// headless platform does.

#include <SDL.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

const char* artFor(int which) {
    return which == 0 ? bench::kSprite : bench::kBackground;
}

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    std::unique_ptr<platform::SdlRenderer> renderer =
        sdl ? std::make_unique<platform::SdlRenderer>(sdl) : nullptr;
    ~Target() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

void BM_TextureHit(benchmark::State& state) {
    bench::BenchAssets assets;
    platform::HeadlessPlatform platform;
    Target target;
    runtime::ArtCache cache(platform, assets.dir() + "/art");
    auto art = cache.get(artFor(static_cast<int>(state.range(0))));
    if (!target.renderer || !art->texture(*target.renderer, 1.0)) {
        state.SkipWithError("cannot rasterise the art");
        return;
    }
    const int before = cache.rasterCount();
    for (auto _ : state) benchmark::DoNotOptimize(art->texture(*target.renderer, 1.0));
    state.counters["rasters"] = cache.rasterCount() - before;
    state.SetLabel(artFor(static_cast<int>(state.range(0))));
    cache.forgetRenderer(target.renderer.get());
}

// A fresh cache every time: the texture is rasterised and uploaded.
void BM_TextureMissFreshCache(benchmark::State& state) {
    bench::BenchAssets assets;
    platform::HeadlessPlatform platform;
    Target target;
    if (!target.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const std::string path = artFor(static_cast<int>(state.range(0)));
    int rasters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<runtime::ArtCache>(platform, assets.dir() + "/art");
        auto art = cache->get(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(art->texture(*target.renderer, 1.0));
        state.PauseTiming();
        rasters += cache->rasterCount();
        art.reset();
        cache.reset();
        state.ResumeTiming();
    }
    state.counters["rasters"] = rasters;
    state.SetLabel(path);
}

// One cache, a scale it has not seen yet each time (as a window resized step by step).
void BM_TextureMissNewScale(benchmark::State& state) {
    bench::BenchAssets assets;
    platform::HeadlessPlatform platform;
    Target target;
    runtime::ArtCache cache(platform, assets.dir() + "/art");
    auto art = cache.get(artFor(static_cast<int>(state.range(0))));
    if (!target.renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // The cache keys scales by hundredths; stepping by 0.01 makes each one new. Kept near 1 so the
    // raster stays the same size.
    int step = 0;
    for (auto _ : state) {
        double scale = 0.9 + 0.01 * (step++ % 20) + 0.0001;
        if (step % 20 == 0) {
            state.PauseTiming();
            cache.forgetRenderer(target.renderer.get());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(art->texture(*target.renderer, scale));
    }
    state.counters["rasters"] = cache.rasterCount();
    state.SetLabel(artFor(static_cast<int>(state.range(0))));
    cache.forgetRenderer(target.renderer.get());
}

BENCHMARK(BM_TextureHit)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TextureMissFreshCache)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureMissNewScale)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
