// Rasterises an SVG as the game does (librsvg, premultiplied) to the raw file bare_sdl reads: two
// 32-bit little-endian numbers (width, height), then width x height x 4 bytes r, g, b, a.
//
//   bare_art SVG SCALE OUT.rgba
//   bare_art hold SVG...      rasterises each, then prints "mark end memory" and waits a second:
//                             what the SVG rasteriser alone keeps resident (its libraries' pages,
//                             ICU's among them through libxml2), for the memory table
//   bare_art keep SVG...      rasterises each, prints "ready" and stays until its standard input
//                             ends: the SVG stack's pages mapped by another program meanwhile,
//                             as other GTK programs on a desktop map them

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/common/SvgRasterizer.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "keep") {
        double w = 0, h = 0;
        std::string error;
        for (int i = 2; i < argc; ++i)
            if (!platform::rasterizeSvgFile(argv[i], 1, w, h, error))
                std::fprintf(stderr, "bare_art: %s: %s\n", argv[i], error.c_str());
        std::printf("ready\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "hold") {
        double w = 0, h = 0;
        std::string error;
        for (int i = 2; i < argc; ++i)
            if (!platform::rasterizeSvgFile(argv[i], 1, w, h, error))
                std::fprintf(stderr, "bare_art: %s: %s\n", argv[i], error.c_str());
        std::printf("mark end memory\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: bare_art SVG SCALE OUT.rgba\n");
        return 2;
    }
    double w = 0, h = 0;
    std::string error;
    auto image = platform::rasterizeSvgFile(argv[1], std::atof(argv[2]), w, h, error);
    if (!image || image->empty()) {
        std::fprintf(stderr, "bare_art: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    FILE* f = std::fopen(argv[3], "wb");
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(image->width),
                                   static_cast<std::uint32_t>(image->height)};
    bool ok = f && std::fwrite(size, sizeof size, 1, f) == 1 &&
              std::fwrite(image->pixels.data(), 1, image->pixels.size(), f) == image->pixels.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "bare_art: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
