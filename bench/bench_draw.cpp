// Frames drawn by the desktop renderer in a real 800 x 480 window (run it under xvfb-run: SDL's
// OpenGL renderer on Mesa), through Runtime::render with a real display tree.

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "GameBench.h"
#include "game/levels/LevelRegistry.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "runtime/display/ChangedFrames.h"

namespace {

// The window is made once: every frame benchmark draws into the same one.
SDL_Window* g_window = nullptr;
SDL_Renderer* g_sdlRenderer = nullptr;
platform::SdlRenderer* g_renderer = nullptr;

// Reads one pixel back before each present, so the frame's rasterisation finishes inside the
// timed region instead of being queued for later.
class ReadBackRenderer : public runtime::Renderer {
public:
    explicit ReadBackRenderer(platform::SdlRenderer& r) : m_r(r) {}
    std::shared_ptr<runtime::Texture> createTexture(const runtime::Image& image) override {
        return m_r.createTexture(image);
    }
    void beginFrame() override { m_r.beginFrame(); }
    bool beginFrameIn(runtime::Rect& area) override { return m_r.beginFrameIn(area); }
    void keepFrames(bool on) override { m_r.keepFrames(on); }
    bool clipsExactly(const runtime::Texture& t, const runtime::Matrix& m) const override {
        return m_r.clipsExactly(t, m);
    }
    void drawTexture(const runtime::Texture& t, const runtime::Matrix& m, double alpha) override {
        m_r.drawTexture(t, m, alpha);
    }
    void endFrame() override {
        SDL_Rect s = m_r.stageRect();
        m_lastPixel = m_r.readPixel(s.x + s.w / 2, s.y + s.h / 2);
        m_r.endFrame();
    }
    double pixelScale() const override { return m_r.pixelScale(); }
    std::string name() const override { return m_r.name(); }
    std::uint32_t lastPixel() const { return m_lastPixel; }

private:
    platform::SdlRenderer& m_r;
    std::uint32_t m_lastPixel = 0;
};

using bench::kSprites;
using bench::Scene;

// With `meshes` off every texture is filled as its whole rectangle, linearly filtered, for comparison.
void drawFrames(benchmark::State& state, Scene scene, bool meshes = true) {
    g_renderer->setMeshes(meshes);
    bench::BenchAssets assets;
    platform::HeadlessPlatform services;  // SVG rasteriser and files; the drawing is the window's
    runtime::Runtime rt(services, assets.options());
    bench::ReferenceScene drawn(rt, scene);

    ReadBackRenderer renderer(*g_renderer);
    std::uint64_t frame = 0;
    auto place = [&] { drawn.place(frame); };
    // The first frame rasterises the art; later ones must only draw it.
    place();
    rt.render(renderer);
    const int rastersInFirstFrame = rt.art().rasterCount();

    bench::IterationTimes times(state);
    for (auto _ : state) {
        ++frame;
        place();
        SDL_PumpEvents();
        times.start();
        rt.render(renderer);
        times.stop();
    }
    times.report();
    benchmark::DoNotOptimize(renderer.lastPixel());
    state.counters["objects"] = rt.stage().numChildren();
    state.counters["rasters_first_frame"] = rastersInFirstFrame;
    state.counters["rasters_after_first_frame"] = rt.art().rasterCount() - rastersInFirstFrame;
    const bool opaqueBackground = scene == Scene::Background || scene == Scene::Reference;
    if (opaqueBackground && renderer.lastPixel() == 0xff000000u)
        state.SkipWithError("the frame stayed black: the art was not drawn");
    rt.art().forgetRenderer(g_renderer);
    g_renderer->setMeshes(true);
}

void BM_FrameEmpty(benchmark::State& state) {
    drawFrames(state, Scene::Empty);
}
void BM_FrameBackground(benchmark::State& state) {
    drawFrames(state, Scene::Background);
}
// Not part of the reference scene: splits its cost between the background and the sprites.
void BM_FrameSprites60Only(benchmark::State& state) {
    drawFrames(state, Scene::SpritesOnly);
}
void BM_FrameReference60(benchmark::State& state) {
    drawFrames(state, Scene::Reference);
}
// The reference frame as it was drawn before cover meshes: whole rectangles.
void BM_FrameReference60FullQuads(benchmark::State& state) {
    drawFrames(state, Scene::Reference, false);
}

// Frame times of two ways of drawing, taken in turn frame by frame (which goes first alternates),
// so a burst of load on the shared machine lands on both ways alike. CPU is the whole process's,
// llvmpipe's threads included: what the pixels cost the machine.
struct InTurn {
    double wall[2] = {0, 0}, cpu[2] = {0, 0};
    std::int64_t frames = 0;

    // `next` moves the scene on a frame, untimed; `draw(way)` draws it way 0 or 1.
    void run(benchmark::State& state, const std::function<void()>& next,
             const std::function<void(int)>& draw) {
        auto cpuMs = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
        };
        for (auto _ : state) {
            next();
            SDL_PumpEvents();
            double both = 0;
            for (int k = 0; k < 2; ++k) {
                const int way = static_cast<int>((frames + k) % 2);
                const double c0 = cpuMs();
                const auto t0 = std::chrono::steady_clock::now();
                draw(way);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                wall[way] += ms;
                cpu[way] += cpuMs() - c0;
                both += ms;
            }
            state.SetIterationTime(both / 1000);
            ++frames;
        }
    }
    void report(benchmark::State& state, const std::string& first, const std::string& second) const {
        if (frames == 0) return;
        const double n = static_cast<double>(frames);
        state.counters[first + "_mean_ms"] = wall[0] / n;
        state.counters[second + "_mean_ms"] = wall[1] / n;
        state.counters[first + "_over_" + second] = wall[0] / wall[1];
        state.counters[first + "_cpu_ms"] = cpu[0] / n;
        state.counters[second + "_cpu_ms"] = cpu[1] / n;
        state.counters[first + "_over_" + second + "_cpu"] = cpu[0] / cpu[1];
    }
};

// Draws each frame with cover meshes and with whole rectangles in turn.
void meshesVsQuads(benchmark::State& state, runtime::Runtime& rt, ReadBackRenderer& renderer,
                   const std::function<void()>& next) {
    InTurn t;
    t.run(state, next, [&](int way) {
        g_renderer->setMeshes(way == 0);
        rt.render(renderer);
    });
    g_renderer->setMeshes(true);
    t.report(state, "meshes", "quads");
    if (renderer.lastPixel() == 0xff000000u) state.SkipWithError("the frame stayed black: nothing was drawn");
}

void BM_FrameReference60MeshesVsQuads(benchmark::State& state) {
    bench::BenchAssets assets;
    platform::HeadlessPlatform services;
    runtime::Runtime rt(services, assets.options());
    bench::ReferenceScene drawn(rt, Scene::Reference);
    ReadBackRenderer renderer(*g_renderer);
    rt.render(renderer);
    std::uint64_t frame = 0;
    meshesVsQuads(state, rt, renderer, [&] {
        ++frame;
        drawn.place(frame);
    });
    rt.art().forgetRenderer(g_renderer);
}

// The floor the reference frame is held to: SDL alone in the same window, drawing what the frame
// draws as a bare program would (cleared to black, one SDL_RenderGeometry quad per picture,
// premultiplied blending, linear filtering, the opaque background unblended, one pixel read back,
// present, and what the swap leaves to the next frame taken up at once), from the same rasters.
class BareFrame {
public:
    BareFrame(SDL_Renderer* r, const runtime::Image& background, const runtime::Image& sprite)
        : m_r(r),
          m_bg(upload(background)),
          m_sprite(upload(sprite)),
          m_spriteW(sprite.width),
          m_spriteH(sprite.height) {
        if (m_bg) SDL_SetTextureBlendMode(m_bg, SDL_BLENDMODE_NONE);  // opaque
    }
    ~BareFrame() {
        if (m_bg) SDL_DestroyTexture(m_bg);
        if (m_sprite) SDL_DestroyTexture(m_sprite);
    }
    BareFrame(const BareFrame&) = delete;
    BareFrame& operator=(const BareFrame&) = delete;
    bool ok() const { return m_bg && m_sprite; }

    Uint32 draw(std::uint64_t frame) {
        SDL_RenderSetClipRect(m_r, nullptr);
        SDL_SetRenderDrawColor(m_r, 0, 0, 0, 255);
        SDL_RenderClear(m_r);
        quad(m_bg, platform::kStageWidth, platform::kStageHeight, platform::kStageWidth / 2.0,
             platform::kStageHeight / 2.0, 1, 0, 1);
        for (int i = 0; i < kSprites; ++i) {
            const bench::SpritePose p = bench::spritePose(i, frame);
            quad(m_sprite, m_spriteW, m_spriteH, p.cx, p.cy, p.scale, p.angle, p.alpha);
        }
        SDL_Rect one{platform::kStageWidth / 2, platform::kStageHeight / 2, 1, 1};
        Uint32 pixel = 0;
        SDL_RenderReadPixels(m_r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
        SDL_RenderPresent(m_r);
        // A swap leaves work to the next frame's first draw (Mesa's software driver asks the X
        // server for the window's size again): taken up here, it counts to the frame that swapped,
        // not to whichever frame comes next (in turn, half the time the game's, whose copies of
        // its kept frame leave nothing behind).
        Uint32 after = 0;
        SDL_RenderReadPixels(m_r, &one, SDL_PIXELFORMAT_ARGB8888, &after, sizeof after);
        return pixel;
    }

private:
    SDL_Texture* upload(const runtime::Image& img) {
        if (img.empty()) return nullptr;
        SDL_Texture* t =
            SDL_CreateTexture(m_r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
        SDL_SetTextureBlendMode(
            t, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }
    // The texture's w x h pixels, turned by `angle` about its centre (cx, cy) and scaled.
    void quad(SDL_Texture* t, double w, double h, double cx, double cy, double scale, double angle,
              double alpha) {
        const double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
        const auto a8 = static_cast<Uint8>(std::lround(alpha * 255));
        const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const double x = corners[i][0] - w / 2, y = corners[i][1] - h / 2;
            v[i] = {{static_cast<float>(cx + cs * x - sn * y), static_cast<float>(cy + sn * x + cs * y)},
                    {a8, a8, a8, a8},
                    uv[i]};
        }
        static const int indices[6] = {0, 1, 2, 1, 3, 2};
        SDL_RenderGeometry(m_r, t, v, 4, indices, 6);
    }

    SDL_Renderer* m_r;
    SDL_Texture* m_bg;
    SDL_Texture* m_sprite;
    int m_spriteW, m_spriteH;
};

// The reference frame and the bare SDL floor drawn in turn in the same window.
void BM_FrameReference60VsBareSdl(benchmark::State& state) {
    bench::BenchAssets assets;
    platform::HeadlessPlatform services;
    runtime::Runtime rt(services, assets.options());
    bench::ReferenceScene drawn(rt, Scene::Reference);
    double w = 0, h = 0;
    std::string error;
    auto bg = services.rasterizeSvg(assets.dir() + "/art/" + bench::kBackground, 1, w, h, error);
    auto sprite = services.rasterizeSvg(assets.dir() + "/art/" + bench::kSprite, 1, w, h, error);
    BareFrame bare(g_sdlRenderer, bg ? *bg : runtime::Image{}, sprite ? *sprite : runtime::Image{});
    if (!bare.ok()) {
        state.SkipWithError(("the bare frame has no textures: " + error).c_str());
        return;
    }
    ReadBackRenderer renderer(*g_renderer);
    rt.render(renderer);
    std::uint64_t frame = 0;
    Uint32 barePixel = 0;
    InTurn t;
    t.run(
        state,
        [&] {
            ++frame;
            drawn.place(frame);
        },
        [&](int way) {
            if (way == 0)
                rt.render(renderer);
            else
                barePixel = bare.draw(frame);
        });
    t.report(state, "game", "bare");
    if (renderer.lastPixel() == 0xff000000u || barePixel == 0xff000000u)
        state.SkipWithError("a frame stayed black: the art was not drawn");
    rt.art().forgetRenderer(g_renderer);
}

// One small thing changed: sprite 0 of the reference scene turns, the rest stand. Each frame is
// drawn in part (what changed since the last frame, the window's frame kept) and whole, in turn;
// both leave the same picture, so the kept frame stays right for the next part. `target`: the
// frame kept in a texture of the renderer's own instead of the never-swapped back buffer.
void partialVsWhole(benchmark::State& state, bool target) {
    bench::BenchAssets assets;
    platform::HeadlessPlatform services;
    runtime::Runtime rt(services, assets.options());
    bench::ReferenceScene drawn(rt, Scene::Reference);
    g_renderer->keepInTarget(target);
    ReadBackRenderer renderer(*g_renderer);
    runtime::ChangedFrames frames;
    drawn.place(0);
    // Twice: a window's first frame at its size may be swapped, which keeps nothing.
    frames.render(rt, renderer, true);
    frames.render(rt, renderer, true);
    std::uint64_t frame = 0;
    InTurn t;
    t.run(
        state,
        [&] {
            ++frame;
            drawn.placeOne(0, frame);
        },
        [&](int way) {
            if (way == 0)
                frames.render(rt, renderer);
            else
                rt.render(renderer);
        });
    t.report(state, "part", "whole");
    const auto& n = frames.counts();
    state.counters["frames_in_part"] = static_cast<double>(n.part);
    state.counters["frames_whole"] = static_cast<double>(n.whole);
    state.counters["part_share"] =
        n.part ? n.partArea / static_cast<double>(n.part) / (platform::kStageWidth * platform::kStageHeight)
               : 0;
    const char* kept[] = {"no", "surface", "subbuffer", "target"};
    state.SetLabel(kept[static_cast<int>(g_renderer->keptBy())]);
    if (n.part == 0) state.SkipWithError("no frame was drawn in part: the renderer keeps no frame");
    if (renderer.lastPixel() == 0xff000000u) state.SkipWithError("the frame stayed black: nothing was drawn");
    rt.art().forgetRenderer(frames.cacheKey());
    rt.art().forgetRenderer(g_renderer);
    g_renderer->keepInTarget(false);
}
void BM_FrameOneSpriteChangedPartVsWhole(benchmark::State& state) {
    partialVsWhole(state, false);
}
void BM_FrameOneSpriteChangedPartVsWholeTarget(benchmark::State& state) {
    partialVsWhole(state, true);
}

BENCHMARK(BM_FrameEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FrameBackground)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FrameSprites60Only)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FrameReference60)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FrameReference60FullQuads)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FrameReference60MeshesVsQuads)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FrameReference60VsBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FrameOneSpriteChangedPartVsWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_FrameOneSpriteChangedPartVsWholeTarget)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

// A real game screen, booted on the real assets and shown on the home screen after its intro (or
// a level scene reached from there, its tap counter showing as in play). Each frame steps the
// runtime one frame before drawing, so the screen's animations play.
void drawGame(benchmark::State& state, const std::string& scene, bool paired) {
    platform::HeadlessPlatform services;
    bench::GameRun run(services);
    auto& rt = run.rt();
    rt.advance(bench::kHomeAfterIntroMs);
    const std::string shown = scene.empty() ? "HomeScreen" : scene;
    if (!scene.empty()) {
        run.changeTo(scene);
        run.game().gameBegin();
    }
    if (run.screen() != shown) {
        state.SkipWithError(("the game shows " + run.screen() + ", not " + shown).c_str());
        return;
    }

    ReadBackRenderer renderer(*g_renderer);
    rt.render(renderer);
    const int rastersInFirstFrame = rt.art().rasterCount();
    // A second of frames before timing, so the art its animations bring in is rasterised.
    const int warmUpFrames = static_cast<int>(1000 / rt.frameMs());
    for (int i = 0; i < warmUpFrames; ++i) {
        rt.advance(rt.frameMs());
        rt.render(renderer);
    }
    const int rastersBeforeTiming = rt.art().rasterCount();
    if (paired) {
        meshesVsQuads(state, rt, renderer, [&] { rt.advance(rt.frameMs()); });
        rt.art().forgetRenderer(g_renderer);
        return;
    }

    bench::IterationTimes times(state);
    double stepMs = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        SDL_PumpEvents();
        times.start();
        const auto t0 = std::chrono::steady_clock::now();
        rt.advance(rt.frameMs());
        stepMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        rt.render(renderer);
        times.stop();
        ++frames;
    }
    times.report();
    benchmark::DoNotOptimize(renderer.lastPixel());
    state.counters["step_mean_ms"] = frames ? stepMs / static_cast<double>(frames) : 0;
    state.counters["rasters_first_frame"] = rastersInFirstFrame;
    state.counters["rasters_warm_up"] = rastersBeforeTiming - rastersInFirstFrame;
    state.counters["rasters_after_first_frame"] = rt.art().rasterCount() - rastersBeforeTiming;
    if (run.screen() != shown) state.SkipWithError(("the game moved on to " + run.screen()).c_str());
    if (renderer.lastPixel() == 0xff000000u) state.SkipWithError("the frame stayed black: nothing was drawn");
    rt.art().forgetRenderer(g_renderer);
}

// The scenes measured in full; FishMarketLevel4 is the heaviest of every level by the survey below.
const std::vector<std::string> kGameScenes = {"Bedroom1",         "RestaurentKitchen1", "FishMarketLevel1",
                                              "FishMarketLevel4", "CarParking",         "DhobiGhat1"};

// Every level the game can play, one after another in one booted game: each shown, a second of
// untimed frames, then 40 timed frames (one step + drawing, as above). The mean of each is a
// counter "level:ID", so the page can name the heaviest from what was measured. Registered when
// LURKPAW_BENCH_SURVEY=1 (bench/run.sh runs it once, apart from the repeated benchmarks).
void BM_FrameGameSurvey(benchmark::State& state) {
    platform::HeadlessPlatform services;
    bench::GameRun run(services);
    auto& rt = run.rt();
    rt.advance(bench::kHomeAfterIntroMs);
    ReadBackRenderer renderer(*g_renderer);
    std::vector<std::pair<std::string, double>> means;
    for (auto _ : state) {
        means.clear();
        for (const auto& entry : lurkpaw::levelClasses()) {
            if (!entry.level || !lurkpaw::isDrawn(entry, rt.library())) continue;
            run.game().startFromEpisode(0);
            run.game().clickCount = 999;
            run.changeTo(entry.id);
            run.game().gameBegin();
            for (int i = 0; i < 40; ++i) {
                rt.advance(rt.frameMs());
                rt.render(renderer);
            }
            double sum = 0;
            for (int i = 0; i < 40; ++i) {
                SDL_PumpEvents();
                const auto t0 = std::chrono::steady_clock::now();
                rt.advance(rt.frameMs());
                rt.render(renderer);
                sum +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            }
            means.push_back({entry.id, sum / 40});
        }
        state.SetIterationTime(1);
    }
    for (auto& [id, ms] : means) state.counters["level:" + id] = ms;
    state.counters["levels"] = static_cast<double>(means.size());
    rt.art().forgetRenderer(g_renderer);
}

void registerGameFrames() {
    std::vector<std::string> missing;
    auto add = [](const std::string& label, const std::string& scene) {
        // Each also drawn with and without cover meshes in turn.
        for (bool paired : {false, true})
            benchmark::RegisterBenchmark(
                ((paired ? "BM_FrameGameMeshesVsQuads/" : "BM_FrameGame/") + label).c_str(), drawGame, scene,
                paired)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
    };
    add("HomeScreen", "");
    for (auto& name : bench::drawnClasses(kGameScenes, missing)) add(name, name);
    bench::reportMissing(missing);
    const char* survey = std::getenv("LURKPAW_BENCH_SURVEY");
    if (survey && std::string(survey) == "1")
        benchmark::RegisterBenchmark("BM_FrameGameSurvey", BM_FrameGameSurvey)
            ->UseManualTime()
            ->Iterations(1);
}

// The GL driver's own name (e.g. llvmpipe), which SDL's renderer name ("opengl") does not tell.
std::string glRendererString() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* s = getString(0x1F01);  // GL_RENDERER
    const unsigned char* v = getString(0x1F02);  // GL_VERSION
    std::string out = s ? reinterpret_cast<const char*>(s) : "";
    if (v) out += std::string(", OpenGL ") + reinterpret_cast<const char*>(v);
    return out;
}

bool openWindow() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_draw: cannot start video: %s\n", SDL_GetError());
        return false;
    }
    g_window = SDL_CreateWindow("Lurkpaw bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                platform::kStageWidth, platform::kStageHeight, 0);
    // No vsync: frames must not wait for the display.
    if (g_window) g_sdlRenderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED);
    if (!g_sdlRenderer) {
        std::fprintf(stderr, "bench_draw: cannot open an accelerated window: %s\n", SDL_GetError());
        return false;
    }
    g_renderer = new platform::SdlRenderer(g_sdlRenderer);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g_sdlRenderer, &w, &h);
    benchmark::AddCustomContext("sdl_renderer", g_renderer->name());
    benchmark::AddCustomContext("gl_renderer", glRendererString());
    benchmark::AddCustomContext("output_size", std::to_string(w) + "x" + std::to_string(h));
    benchmark::AddCustomContext("video_driver",
                                SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "");
    return true;
}

void closeWindow() {
    delete g_renderer;
    if (g_sdlRenderer) SDL_DestroyRenderer(g_sdlRenderer);
    if (g_window) SDL_DestroyWindow(g_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // llvmpipe's own pool of a thread per core, unless LURKPAW_BENCH_THREADS=window: the threads
    // the game's window asks for (LP_NUM_THREADS, when set, wins over both).
    const char* threads = std::getenv("LURKPAW_BENCH_THREADS");
    if (threads && std::string(threads) == "window") platform::preferFewRasteriserThreads();
    const char* lp = std::getenv("LP_NUM_THREADS");
    benchmark::AddCustomContext("llvmpipe_threads", lp && *lp ? lp : "one per core");
    if (!openWindow()) return 1;
    registerGameFrames();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeWindow();
    return 0;
}
