// Draws the game's SVG icon as a square PNG of the given size, for the desktop's icon theme.
//
//   icon_png SIZE IN.svg OUT.png

#include <iostream>
#include <string>

#include "platform/common/PngWriter.h"
#include "platform/common/SvgRasterizer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: icon_png SIZE IN.svg OUT.png\n";
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 8 || size > 1024) {
        std::cerr << "icon_png: the size must be 8 to 1024 pixels\n";
        return 2;
    }
    double w = 0, h = 0;
    std::string error;
    // The icon's units first, then the scale that fits its width to `size`.
    if (!platform::rasterizeSvgFile(argv[2], 1, w, h, error) || w <= 0) {
        std::cerr << "icon_png: " << error << "\n";
        return 1;
    }
    auto image = platform::rasterizeSvgFile(argv[2], size / w, w, h, error);
    if (!image || !platform::writePng(argv[3], *image, error)) {
        std::cerr << "icon_png: " << error << "\n";
        return 1;
    }
    return 0;
}
