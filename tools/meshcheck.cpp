// Draws game levels twice in the same state, once filling each texture's cover mesh and once its
// whole rectangle, and compares the two frames byte for byte. Through SDL's software renderer, as
// the headless screenshots are drawn, or with --window in a real window through SDL's GPU
// renderer (run it under xvfb-run: OpenGL on llvmpipe), read back before each present.
//
//   meshcheck [--assets DIR] [--window] [--size WxH] [--tolerance N] [--dump DIR] [--all | LEVEL...]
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

private:
    // Reads the frame back before it is presented (after a present the back buffer is gone).
    class Grab : public runtime::Renderer {
    public:
        explicit Grab(Target& t) : m_t(t) {}
        std::shared_ptr<runtime::Texture> createTexture(const runtime::Image& i) override {
            return m_t.m_renderer->createTexture(i);
        }
        void beginFrame() override { m_t.m_renderer->beginFrame(); }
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
    std::fprintf(stderr,
                 "usage: meshcheck [--assets DIR] [--window] [--size WxH] [--tolerance N] [--dump DIR] "
                 "[--all | LEVEL...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = LURKPAW_ASSETS_DIR, dump;
    bool window = false, all = false;
    int width = 800, height = 480, tolerance = 0;
    std::vector<std::string> ids;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--window")
            window = true;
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
    if (all == !ids.empty()) return usage();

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
