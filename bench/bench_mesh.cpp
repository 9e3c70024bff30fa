// The cover meshes a renderer fills instead of each texture's whole rectangle: what building one
// costs (once per raster) and how much of the rectangle it leaves out, for the reference sprite
// and for every piece of the game's art.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/platform/CoverMesh.h"

namespace {

namespace fs = std::filesystem;

struct Raster {
    std::string name;
    runtime::Image image;
};

// The art at one pixel per unit, as a window at 800 x 480 rasterises it.
std::vector<Raster> rasters(const std::vector<std::string>& paths) {
    platform::HeadlessPlatform platform;
    std::vector<Raster> out;
    for (auto& path : paths) {
        double w = 0, h = 0;
        std::string error;
        if (auto img = platform.rasterizeSvg(path, 1.0, w, h, error)) out.push_back({path, std::move(*img)});
    }
    return out;
}

std::vector<std::string> gameArt() {
    std::vector<std::string> paths;
    for (auto& e : fs::recursive_directory_iterator(fs::path(LURKPAW_ASSETS_DIR) / "art"))
        if (e.path().extension() == ".svg") paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Builds the meshes of all `art` each iteration and reports what they cover.
void coverAll(benchmark::State& state, const std::vector<Raster>& art) {
    if (art.empty()) {
        state.SkipWithError("no art rasterised");
        return;
    }
    std::vector<runtime::CoverMesh> meshes(art.size());
    for (auto _ : state)
        for (size_t i = 0; i < art.size(); ++i) meshes[i] = runtime::CoverMesh::of(art[i].image);
    double texels = 0, drawn = 0, rectArea = 0, boxArea = 0, rects = 0, maxRects = 0;
    for (size_t i = 0; i < art.size(); ++i) {
        const auto& img = art[i].image;
        const auto& b = meshes[i].bounds();
        texels += double(img.width) * img.height;
        for (size_t k = 3; k < img.pixels.size(); k += 4) drawn += img.pixels[k] != 0;
        rectArea += double(meshes[i].area());
        boxArea += double(b.x1 - b.x0) * (b.y1 - b.y0);
        rects += double(meshes[i].rects().size());
        maxRects = std::max(maxRects, double(meshes[i].rects().size()));
    }
    const double n = double(art.size());
    state.counters["pieces"] = n;
    // Of the pictures' texels: those with any alpha (the least a cover can fill), and those each
    // cover fills: the rectangles for draws that keep the axes, the box for turned ones.
    state.counters["drawn_fraction"] = drawn / texels;
    state.counters["rects_fraction"] = rectArea / texels;
    state.counters["box_fraction"] = boxArea / texels;
    state.counters["triangles_mean"] = 2 * rects / n;
    state.counters["triangles_max"] = 2 * maxRects;
}

void BM_CoverMeshSprite(benchmark::State& state) {
    bench::BenchAssets assets;
    static const auto art = rasters({assets.dir() + "/art/" + bench::kSprite});
    coverAll(state, art);
}

void BM_CoverMeshBackground(benchmark::State& state) {
    bench::BenchAssets assets;
    static const auto art = rasters({assets.dir() + "/art/" + bench::kBackground});
    coverAll(state, art);
}

void BM_CoverMeshGameArt(benchmark::State& state) {
    static const auto art = rasters(gameArt());
    coverAll(state, art);
}

BENCHMARK(BM_CoverMeshSprite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoverMeshBackground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoverMeshGameArt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
