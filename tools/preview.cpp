// Renders library symbols to PNG, for artists: a symbol is put on an empty stage, sent to a frame
// (or played for a while) and drawn exactly as the game draws it. With --sheet, several symbols
// are drawn side by side into one contact sheet, in the order given.
//
//   preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--tree] SYMBOL OUT.png
//   preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--columns N] --sheet OUT.png SYMBOL...

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/common/PngWriter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TreePrinter.h"

namespace {

const char* kUsage =
    "usage: preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--tree] SYMBOL OUT.png\n"
    "       preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--columns N] --sheet OUT.png "
    "SYMBOL...\n";

// The plain drawing: a game class bound to the symbol could want the whole game around it.
std::shared_ptr<runtime::DisplayObject> place(runtime::Runtime& rt, const std::string& symbol, int frame) {
    auto obj = rt.library().createPlain(*rt.library().symbol(symbol));
    rt.stage().addChild(obj);
    if (auto* clip = dynamic_cast<runtime::MovieClip*>(obj.get()); clip && frame > 0)
        clip->gotoAndStop(frame);
    return obj;
}

// Copies a picture into the sheet at (x, y).
void blit(runtime::Image& sheet, const runtime::Image& tile, int x, int y) {
    for (int row = 0; row < tile.height && y + row < sheet.height; ++row)
        std::copy_n(tile.pixels.begin() + static_cast<size_t>(row) * tile.width * 4,
                    static_cast<size_t>(std::min(tile.width, sheet.width - x)) * 4,
                    sheet.pixels.begin() + (static_cast<size_t>(y + row) * sheet.width + x) * 4);
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = LURKPAW_ASSETS_DIR, out;
    std::vector<std::string> symbols;
    int frame = 0, columns = 4;
    double wait = 0, scale = 1;
    bool tree = false, sheet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--frame" && i + 1 < argc)
            frame = std::stoi(argv[++i]);
        else if (a == "--wait" && i + 1 < argc)
            wait = std::stod(argv[++i]);
        else if (a == "--scale" && i + 1 < argc)
            scale = std::stod(argv[++i]);
        else if (a == "--columns" && i + 1 < argc)
            columns = std::max(1, std::stoi(argv[++i]));
        else if (a == "--tree")
            tree = true;
        else if (a == "--sheet" && i + 1 < argc) {
            sheet = true;
            out = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << kUsage;
            return 2;
        } else if (!sheet && !symbols.empty() && out.empty())
            out = a;
        else
            symbols.push_back(a);
    }
    if (symbols.empty() || out.empty() || (!sheet && symbols.size() != 1)) {
        std::cerr << kUsage;
        return 2;
    }
    platform::HeadlessPlatform platform;
    runtime::Runtime rt(platform, {assets, "/tmp/lurkpaw-preview", 1});
    rt.library().loadDirectory(rt.platform(), assets + "/library");
    lurkpaw::registerGame(rt.library());  // drawn spots and buttons name the game's base classes
    for (auto& s : symbols)
        if (!rt.library().symbol(s)) {
            std::cerr << "preview: no symbol " << s << "\n";
            return 1;
        }
    std::string error;
    if (!sheet) {
        place(rt, symbols[0], frame);
        rt.advance(wait);
        if (tree) runtime::printTree(rt.stage(), std::cout);
        if (!platform.screenshot(rt, out, scale, error)) {
            std::cerr << "preview: " << error << "\n";
            return 1;
        }
        return 0;
    }
    const int gap = 8;
    const int w = static_cast<int>(800 * scale), h = static_cast<int>(480 * scale);
    const int cols = std::min<int>(columns, static_cast<int>(symbols.size()));
    const int rows = (static_cast<int>(symbols.size()) + cols - 1) / cols;
    runtime::Image page{cols * w + (cols + 1) * gap, rows * h + (rows + 1) * gap, {}};
    page.pixels.assign(static_cast<size_t>(page.width) * page.height * 4, 255);
    for (size_t i = 0; i < symbols.size(); ++i) {
        auto obj = place(rt, symbols[i], frame);
        rt.advance(wait);
        runtime::Image tile = platform.draw(rt, scale);
        rt.stage().removeChild(obj.get());
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        blit(page, tile, gap + c * (w + gap), gap + r * (h + gap));
    }
    if (!platform::writePng(out, page, error)) {
        std::cerr << "preview: " << error << "\n";
        return 1;
    }
    return 0;
}
