// Rasterises an SVG as the game does (librsvg, premultiplied) to the raw file bare_sdl reads: two
// 32-bit little-endian numbers (width, height), then width x height x 4 bytes r, g, b, a.
//
//   bare_art SVG SCALE OUT.rgba

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/common/SvgRasterizer.h"

int main(int argc, char** argv) {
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
