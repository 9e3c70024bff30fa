// Draws game levels twice in the same state, once filling each texture's cover mesh and once its
// whole rectangle, and compares the two frames byte for byte. Through SDL's software renderer, as
// the headless screenshots are drawn, or with --window in a real window through SDL's GPU
// renderer (run it under xvfb-run: OpenGL on llvmpipe), read back before each present.
//
//   meshcheck [--assets DIR] [--window] [--size WxH] [--tolerance N] [--dump DIR] [--all | LEVEL...]
//   meshcheck --redraw [--target] [--assets DIR] [--window] [--size WxH] [--dump DIR] [--all | LEVEL...]
//
// --redraw compares partial redraw with whole frames instead: each level is played frame by
// frame for three seconds, tapped here and there and paused, and every frame is drawn on two outputs (two
// surfaces, or two windows), on one only what changed since its last frame (ChangedFrames), on
// the other the whole frame; the two must be the same to the byte. --target keeps the window's
// frames in a texture of its own rather than in its never-swapped back buffer.
//
// Each level is compared after it has come in, a few seconds later, and once more with the
// whole game turned and shrunk a little, so that every piece of art is also drawn turned and
// filtered. Exits 1 when a frame differs by more than N (default 0) in any channel of any pixel.
// (A GPU interpolates texture coordinates across each triangle in floating point, so the same
// texel seen through other triangles can round one step apart; a pixel missed by a mesh would
// differ by far more.) --dump writes both frames of each differing comparison as PNG files.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/app/GameSingleton.h"
#include "game/core/ScreenKind.h"
#include "game/levels/LevelRegistry.h"
#include "platform/common/PngWriter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/ChangedFrames.h"

namespace {

// Where the frames are drawn: an SDL renderer on a surface or in a window.
class Target {
public:
    Target(bool window, int w, int h) {
        if (window) {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            m_window = SDL_CreateWindow("Lurkpaw meshcheck", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, 0);
            if (m_window) m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        } else {
            m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        }
        if (m_sdl) m_renderer = std::make_unique<platform::SdlRenderer>(m_sdl);
    }
    ~Target() {
        m_grab.reset();
        m_renderer.reset();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_surface) SDL_FreeSurface(m_surface);
        if (m_window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return m_renderer != nullptr; }
    platform::SdlRenderer& renderer() { return *m_renderer; }

    // The whole output of the frame just drawn, 4 bytes a pixel.
    std::vector<std::uint8_t> frame(runtime::Runtime& rt) {
        Grab grab(*this);
        rt.render(grab);
        return grab.pixels;
    }
    // The output after `frames` drew what changed since its last frame (the same pixels as the
    // last time when nothing did).
    const std::vector<std::uint8_t>& changedFrame(runtime::Runtime& rt, runtime::ChangedFrames& frames) {
        if (!m_grab) m_grab = std::make_unique<Grab>(*this);
        frames.render(rt, *m_grab);
        return m_grab->pixels;
    }
    const runtime::Renderer* grabber() const { return m_grab.get(); }

private:
    // Reads the frame back before it is presented (after a present the back buffer is gone).
    class Grab : public runtime::Renderer {
    public:
        explicit Grab(Target& t) : m_t(t) {}
        std::shared_ptr<runtime::Texture> createTexture(const runtime::Image& i) override {
            return m_t.m_renderer->createTexture(i);
        }
        void beginFrame() override { m_t.m_renderer->beginFrame(); }
        bool beginFrameIn(runtime::Rect& area) override { return m_t.m_renderer->beginFrameIn(area); }
        void keepFrames(bool on) override { m_t.m_renderer->keepFrames(on); }
        bool clipsExactly(const runtime::Texture& t, const runtime::Matrix& m) const override {
            return m_t.m_renderer->clipsExactly(t, m);
        }
        void drawTexture(const runtime::Texture& t, const runtime::Matrix& m, double a) override {
            m_t.m_renderer->drawTexture(t, m, a);
        }
        void endFrame() override {
            if (m_t.m_surface) {
                m_t.m_renderer->endFrame();
                pixels = platform::readSurfaceImage(m_t.m_surface).pixels;
            } else {
                pixels = m_t.m_renderer->readPixels();
                m_t.m_renderer->endFrame();
            }
        }
        double pixelScale() const override { return m_t.m_renderer->pixelScale(); }
        std::string name() const override { return m_t.m_renderer->name(); }
        std::vector<std::uint8_t> pixels;

    private:
        Target& m_t;
    };

    std::unique_ptr<Grab> m_grab;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<platform::SdlRenderer> m_renderer;
};

struct Difference {
    long pixels = 0;
    int most = 0;  // the largest difference in any channel
    int x = -1, y = -1;
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    Difference d;
    if (a.size() != b.size()) {
        d.pixels = -1;
        return d;
    }
    for (size_t i = 0; i < a.size(); i += 4) {
        int most = 0;
        for (size_t k = 0; k < 4; ++k) most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
        if (most == 0) continue;
        if (d.pixels++ == 0) d.x = int(i / 4) % width, d.y = int(i / 4) / width;
        d.most = std::max(d.most, most);
    }
    return d;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: meshcheck [--redraw [--target]] [--assets DIR] [--window] [--size WxH] [--tolerance N] "
        "[--dump DIR] [--all | LEVEL...]\n");
    return 2;
}

// Where the redraw check taps: spots, props and bare floor of most scenes, and the counter's corner
// last (which pauses: the pause slides over the level, then stays).
constexpr runtime::Point kTaps[] = {{400, 300}, {620, 330}, {180, 360}, {520, 200}, {40, 30}};
constexpr int kRedrawFrames = 120;  // three seconds at 40 frames a second, a tap every half second

// Partial redraw against whole frames, frame by frame (see the top of the file).
int redrawCheck(const std::string& assets, bool window, bool target, int width, int height,
                const std::string& dump, bool all, std::vector<std::string> ids) {
    runtime::Console::setSink([](const std::string&) {});
    auto data = std::filesystem::temp_directory_path() / ("lurkpaw-meshcheck-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    int differing = 0;
    long frames = 0, parts = 0;
    double partShare = 0;
    {
        Target changed(window, width, height), whole(window, width, height);
        if (!changed.ok() || !whole.ok()) {
            std::fprintf(stderr, "meshcheck: cannot make a%s renderer: %s\n", window ? " window" : "",
                         SDL_GetError());
            return 1;
        }
        changed.renderer().keepInTarget(target);
        const char* kept[] = {"none", "the surface", "the back buffer, never swapped", "a texture"};
        std::printf("renderer %s, %dx%d, frames kept in %s\n", changed.renderer().name().c_str(), width,
                    height, kept[static_cast<int>(changed.renderer().keptBy())]);
        platform::HeadlessPlatform platform;
        runtime::Runtime rt(platform, {assets, data.string(), 1});
        rt.library().loadDirectory(rt.platform(), assets + "/library");
        lurkpaw::registerGame(rt.library());
        lurkpaw::startGame(rt);
        rt.activate();
        rt.advance(5100);
        auto& game = lurkpaw::GameSingleton::getInstance();
        if (all)
            for (auto& entry : lurkpaw::levelClasses())
                if (entry.level && lurkpaw::isDrawn(entry, rt.library())) ids.push_back(entry.id);
        runtime::ChangedFrames partial;
        for (const std::string& id : ids) {
            const lurkpaw::LevelClass* entry = lurkpaw::findLevelClass(id);
            if (!entry || !lurkpaw::isDrawn(*entry, rt.library())) {
                std::printf("%-20s no such level is built\n", id.c_str());
                ++differing;
                continue;
            }
            game.startFromEpisode(0);
            game.clickCount = 999;
            game.changeScreenTo(lurkpaw::ScreenKind::of(id));
            const auto before = partial.counts();
            Difference worst;
            int worstFrame = -1;
            for (int f = 0; f < kRedrawFrames; ++f) {
                if (f % 20 == 10 && f / 20 < static_cast<int>(std::size(kTaps))) {
                    const runtime::Point p = kTaps[f / 20];
                    rt.pointerDown(p.x, p.y);
                    rt.pointerUp(p.x, p.y);
                }
                rt.advance(rt.frameMs());
                const auto& a = changed.changedFrame(rt, partial);
                auto b = whole.frame(rt);
                Difference d = compare(a, b, width);
                ++frames;
                if (d.pixels != 0 && worstFrame < 0) {
                    worst = d;
                    worstFrame = f;
                    if (!dump.empty()) {
                        std::filesystem::create_directories(dump);
                        std::string error, base = dump + "/" + id + "_" + std::to_string(f);
                        platform::writePng(base + "_partial.png", {width, height, a}, error);
                        platform::writePng(base + "_whole.png", {width, height, b}, error);
                    }
                }
            }
            const auto& after = partial.counts();
            const auto n = after.part - before.part;
            parts += static_cast<long>(n);
            partShare += (after.partArea - before.partArea) / (runtime::kStageWidth * runtime::kStageHeight);
            if (worstFrame >= 0) {
                ++differing;
                std::printf("%-20s DIFFERS from frame %d: %ld pixels, by up to %d, first at %d,%d\n",
                            id.c_str(), worstFrame + 1, worst.pixels, worst.most, worst.x, worst.y);
            } else {
                std::printf("%-20s identical (%llu frames drawn in part, %llu whole)\n", id.c_str(),
                            static_cast<unsigned long long>(n),
                            static_cast<unsigned long long>(after.whole - before.whole));
            }
            std::fflush(stdout);
        }
        rt.art().forgetRenderer(partial.cacheKey());
        rt.art().forgetRenderer(changed.grabber());
        rt.art().forgetRenderer(whole.grabber());
        rt.art().forgetRenderer(&changed.renderer());
        rt.art().forgetRenderer(&whole.renderer());
        lurkpaw::stopGame();
    }
    std::filesystem::remove_all(data);
    std::printf(
        "%ld frames of %zu levels compared, %ld drawn in part (%.1f%% of the stage each, on average): "
        "%d level%s differ\n",
        frames, ids.size(), parts, parts ? 100 * partShare / static_cast<double>(parts) : 0.0, differing,
        differing == 1 ? "" : "s");
    return differing ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = LURKPAW_ASSETS_DIR, dump;
    bool window = false, all = false, redraw = false, target = false;
    int width = 800, height = 480, tolerance = 0;
    std::vector<std::string> ids;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--window")
            window = true;
        else if (a == "--redraw")
            redraw = true;
        else if (a == "--target")
            target = true;
        else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)
                return usage();
        } else if (a == "--tolerance" && i + 1 < argc) {
            tolerance = std::atoi(argv[++i]);
        } else if (a == "--dump" && i + 1 < argc) {
            dump = argv[++i];
        } else if (a == "--all")
            all = true;
        else if (!a.empty() && a[0] != '-')
            ids.push_back(a);
        else
            return usage();
    }
    if (all == !ids.empty() || (target && !redraw)) return usage();
    if (redraw) return redrawCheck(assets, window, target, width, height, dump, all, ids);

    runtime::Console::setSink([](const std::string&) {});
    auto data = std::filesystem::temp_directory_path() / ("lurkpaw-meshcheck-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    int differing = 0, compared = 0, most = 0;
    long mostPixels = 0;
    {
        Target target(window, width, height);
        if (!target.ok()) {
            std::fprintf(stderr, "meshcheck: cannot make a%s renderer: %s\n", window ? " window" : "",
                         SDL_GetError());
            return 1;
        }
        std::printf("renderer %s, %dx%d\n", target.renderer().name().c_str(), width, height);
        platform::HeadlessPlatform platform;  // the virtual clock, SVG and files; the drawing is the target's
        runtime::Runtime rt(platform, {assets, data.string(), 1});
        rt.library().loadDirectory(rt.platform(), assets + "/library");
        lurkpaw::registerGame(rt.library());
        lurkpaw::startGame(rt);
        rt.activate();
        rt.advance(5100);  // the splash loads the episodes
        auto& game = lurkpaw::GameSingleton::getInstance();
        if (all)
            for (auto& entry : lurkpaw::levelClasses())
                if (entry.level && lurkpaw::isDrawn(entry, rt.library())) ids.push_back(entry.id);

        for (const std::string& id : ids) {
            const lurkpaw::LevelClass* entry = lurkpaw::findLevelClass(id);
            if (!entry || !lurkpaw::isDrawn(*entry, rt.library())) {
                std::printf("%-20s no such level is built\n", id.c_str());
                ++differing;
                continue;
            }
            game.startFromEpisode(0);
            game.clickCount = 999;
            game.changeScreenTo(lurkpaw::ScreenKind::of(id));
            std::string report;
            bool same = true;
            for (int moment = 0; moment < 3; ++moment) {
                rt.advance(moment == 1 ? 2500 : 1000);
                runtime::DisplayObject* root = rt.stage().getChildAt(0);
                const bool turned = moment == 2 && root;
                if (turned) root->rotation = 4, root->scaleX = root->scaleY = 0.93, root->x = 30;
                target.renderer().setMeshes(true);
                auto meshes = target.frame(rt);
                target.renderer().setMeshes(false);
                auto quads = target.frame(rt);
                if (turned) root->rotation = 0, root->scaleX = root->scaleY = 1, root->x = 0;
                Difference d = compare(meshes, quads, width);
                ++compared;
                most = std::max(most, d.most);
                mostPixels = std::max(mostPixels, d.pixels);
                if (d.pixels != 0 && !dump.empty()) {
                    std::filesystem::create_directories(dump);
                    std::string error, base = dump + "/" + id + "_" + std::to_string(moment + 1);
                    platform::writePng(base + "_meshes.png", {width, height, meshes}, error);
                    platform::writePng(base + "_quads.png", {width, height, quads}, error);
                }
                if (d.pixels != 0) {
                    same = same && d.pixels > 0 && d.most <= tolerance;
                    report += " | frame " + std::to_string(moment + 1) + ": " +
                              (d.pixels < 0 ? std::string("frames of different sizes")
                                            : std::to_string(d.pixels) + " pixels differ, by up to " +
                                                  std::to_string(d.most) + ", first at " +
                                                  std::to_string(d.x) + "," + std::to_string(d.y));
                }
            }
            target.renderer().setMeshes(true);
            std::printf("%-20s %s%s\n", id.c_str(),
                        !same            ? "DIFFERS"
                        : report.empty() ? "identical"
                                         : "within tolerance",
                        report.c_str());
            std::fflush(stdout);
            if (!same) ++differing;
        }
        rt.art().forgetRenderer(&target.renderer());
        lurkpaw::stopGame();
    }
    std::filesystem::remove_all(data);
    std::printf(
        "%d frames of %zu levels compared: at most %ld pixels of a frame differ, by up to %d; %d level%s "
        "beyond a tolerance of %d\n",
        compared, ids.size(), mostPixels, most, differing, differing == 1 ? "" : "s", tolerance);
    return differing ? 1 : 0;
}
