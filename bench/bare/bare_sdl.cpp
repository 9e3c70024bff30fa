// The bare SDL program the game is measured against: SDL alone, doing what the game's window
// does at its floor, with none of the game.
//
//   bare_sdl start                          a window, a renderer and one present, then gone
//   bare_sdl hold BG.rgba SPRITE.rgba S     the reference frame at 40 frames a second for S
//                                           seconds, as a level in play; prints "mark start"
//                                           after the first second and "mark end" at the end
//
// The .rgba files (from bare_art) hold premultiplied pixels; they are drawn as the game draws:
// premultiplied blending, linear filtering, one SDL_RenderGeometry quad each, the opaque
// background unblended.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 480, kSprites = 60;

SDL_Texture* loadTexture(SDL_Renderer* r, const char* path, bool& opaque) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    std::uint32_t size[2] = {0, 0};
    std::vector<std::uint8_t> pixels;
    if (std::fread(size, sizeof size, 1, f) == 1 && size[0] > 0 && size[1] > 0 && size[0] <= 8192 &&
        size[1] <= 8192) {
        pixels.resize(static_cast<size_t>(size[0]) * size[1] * 4);
        if (std::fread(pixels.data(), 1, pixels.size(), f) != pixels.size()) pixels.clear();
    }
    std::fclose(f);
    if (pixels.empty()) return nullptr;
    opaque = true;
    for (size_t i = 3; i < pixels.size(); i += 4) opaque = opaque && pixels[i] == 255;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       static_cast<int>(size[0]), static_cast<int>(size[1]));
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), static_cast<int>(size[0]) * 4);
    SDL_SetTextureBlendMode(
        t, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A quad of the texture's w x h pixels, turned by `angle` about its centre (cx, cy) and scaled.
void drawQuad(SDL_Renderer* r, SDL_Texture* t, double w, double h, double cx, double cy, double scale,
              double angle, double alpha) {
    const double cs = std::cos(angle) * scale, sn = std::sin(angle) * scale;
    const auto a8 = static_cast<Uint8>(std::lround(alpha * 255));
    const SDL_Color color{a8, a8, a8, a8};
    const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0] - w / 2, y = corners[i][1] - h / 2;
        v[i] = {{static_cast<float>(cx + cs * x - sn * y), static_cast<float>(cy + sn * x + cs * y)},
                color,
                uv[i]};
    }
    static const int indices[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(r, t, v, 4, indices, 6);
}

struct Scene {
    SDL_Texture* background = nullptr;
    SDL_Texture* sprite = nullptr;
    bool backgroundOpaque = false;
    int spriteW = 0, spriteH = 0;
};

// The reference frame: black, the background full screen, 60 sprites of 120 drawn at 100 units,
// on a 10 x 6 grid, turning 0.05 rad a frame, at alpha 0.8; one pixel read back before the present.
void drawReference(SDL_Renderer* r, const Scene& s, std::uint64_t frame) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(s.background, s.backgroundOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    drawQuad(r, s.background, kWidth, kHeight, kWidth / 2.0, kHeight / 2.0, 1, 0, 1);
    for (int i = 0; i < kSprites; ++i)
        drawQuad(r, s.sprite, s.spriteW, s.spriteH, 50 + (i % 10) * 75, 60 + (i / 10) * 70, 100.0 / 120.0,
                 0.05 * static_cast<double>(frame) + i, 0.8);
    SDL_Rect one{kWidth / 2, kHeight / 2, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    SDL_RenderPresent(r);
}

int usage() {
    std::fprintf(stderr, "usage: bare_sdl start | hold BG.rgba SPRITE.rgba SECONDS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    if (mode != "start" && !(argc == 5 && mode == "hold")) return usage();

    // The software rasteriser's threads as the game's window asks for them
    // (platform::preferFewRasteriserThreads).
    setenv("LP_NUM_THREADS", "2", 0);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    if (mode == "start") {
        // What the game's window asks for, and its first present.
        SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                         kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* r =
            w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (!r) {
            std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        std::_Exit(0);  // as the game leaves with --quit-after-first-frame
    }

    // No vsync, as the game's drawing benchmark; the frames are paced below.
    SDL_Window* w =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    Scene s;
    bool spriteOpaque = false;
    s.background = loadTexture(r, argv[2], s.backgroundOpaque);
    s.sprite = loadTexture(r, argv[3], spriteOpaque);
    if (!s.background || !s.sprite) {
        std::fprintf(stderr, "bare_sdl: cannot load %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    SDL_QueryTexture(s.sprite, nullptr, nullptr, &s.spriteW, &s.spriteH);
    const double seconds = std::atof(argv[4]);
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::uint64_t frame = 0;

    // A frame every 25 ms, as the game's steps on a screen that moves.
    const auto marked = Clock::now() + std::chrono::seconds(1);
    bool started = false;
    auto next = Clock::now();
    while (Clock::now() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        drawReference(r, s, frame++);
        if (!started && Clock::now() >= marked) {
            std::printf("mark start\n");
            std::fflush(stdout);
            started = true;
        }
        next += std::chrono::milliseconds(25);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait));
    }
    std::printf("mark end memory\n");
    std::fflush(stdout);
    SDL_Delay(200);  // read at the mark, before anything is let go
    return 0;
}
