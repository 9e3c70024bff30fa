#pragma once

// Shared set-up for the benchmark programs: a throw-away assets folder that links the reference
// art, and per-iteration timing that reports mean and p99.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ReferenceScene.h"
#include "runtime/Runtime.h"
#include "runtime/display/Shape.h"

#ifndef LURKPAW_BENCH_DIR
#define LURKPAW_BENCH_DIR "../shared/bench"
#endif
#ifndef LURKPAW_ASSETS_DIR
#define LURKPAW_ASSETS_DIR "assets"
#endif
#ifndef LURKPAW_FIXTURES_DIR
#define LURKPAW_FIXTURES_DIR "tests/fixtures"
#endif

namespace bench {

namespace fs = std::filesystem;

// A temporary folder, removed with this object.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "lurkpaw-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
        m_path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// An assets folder whose art/bench/ links the shared reference SVGs, so no copy of them lives in
// the repository. The runtime finds them as "bench/background.svg" and "bench/sprite.svg".
class BenchAssets {
public:
    BenchAssets() {
        fs::path art = fs::path(m_dir.path()) / "art" / "bench";
        fs::create_directories(art);
        fs::create_directories(fs::path(m_dir.path()) / "library");
        fs::create_directories(dataDir());
        for (const char* name : {"background.svg", "sprite.svg"}) {
            fs::path src = fs::absolute(fs::path(LURKPAW_BENCH_DIR) / name);
            if (!fs::exists(src)) throw std::runtime_error("missing reference art " + src.string());
            fs::create_symlink(src, art / name);
        }
    }
    std::string dir() const { return m_dir.path(); }
    std::string dataDir() const { return m_dir.path() + "/data"; }
    runtime::RuntimeOptions options() const {
        runtime::RuntimeOptions o;
        o.assetsDir = dir();
        o.dataDir = dataDir();
        o.seed = 1;
        return o;
    }

private:
    TempDir m_dir;
};

// A piece of art on the stage, its top-left corner at (x, y).
inline std::shared_ptr<runtime::Shape> addShape(runtime::DisplayObjectContainer& parent,
                                                runtime::ArtCache& art, const std::string& path, double x = 0,
                                                double y = 0, double scale = 1) {
    auto s = runtime::make<runtime::Shape>(art.get(path));
    s->x = x;
    s->y = y;
    s->scaleX = s->scaleY = scale;
    parent.addChild(s);
    return s;
}

// Times each iteration itself, so the run reports the mean and the 99th percentile.
class IterationTimes {
public:
    explicit IterationTimes(benchmark::State& state) : m_state(state) {
        m_ms.reserve(static_cast<size_t>(std::max<benchmark::IterationCount>(state.max_iterations, 1)));
    }
    void start() { m_t0 = std::chrono::steady_clock::now(); }
    void stop() {
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_t0).count();
        m_state.SetIterationTime(s);
        m_ms.push_back(s * 1000.0);
    }
    // Nearest-rank percentile over the recorded iterations.
    void report() {
        if (m_ms.empty()) return;
        std::vector<double> sorted = m_ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) sum += v;
        auto rank = [&](double p) {
            size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
            return sorted[std::min(i, sorted.size() - 1)];
        };
        m_state.counters["mean_ms"] = sum / static_cast<double>(sorted.size());
        m_state.counters["p50_ms"] = rank(0.50);
        m_state.counters["p99_ms"] = rank(0.99);
        m_state.counters["max_ms"] = sorted.back();
        m_state.counters["samples"] = static_cast<double>(sorted.size());
    }

private:
    benchmark::State& m_state;
    std::vector<double> m_ms;
    std::chrono::steady_clock::time_point m_t0;
};

}  // namespace bench
