// Renders library symbols to PNG, for artists: a symbol is put on an empty stage, sent to a frame
// (or played for a while) and drawn exactly as the game draws it. With --sheet, several symbols
// are drawn side by side into one contact sheet, in the order given. With --levels, the game
// itself plays each level (every level of episodes.xml, in order, unless levels are named) and
// the sheet shows each as the player first sees it, labelled; --distinct N then compares the
// tiles by perceptual hash and fails when two levels are fewer than N of 64 bits apart.
//
//   preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--tree] SYMBOL OUT.png
//   preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--columns N] --sheet OUT.png SYMBOL...
//   preview [--assets DIR] [--wait MS] [--scale S] [--columns N] --levels [--sheet OUT.png]
//           [--tiles DIR] [--distinct N] [LEVEL...]

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "PerceptualHash.h"
#include "game/Game.h"
#include "game/app/GameSingleton.h"
#include "platform/common/PngWriter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TreePrinter.h"

namespace {

const char* kUsage =
    "usage: preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--tree] SYMBOL OUT.png\n"
    "       preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--columns N] --sheet OUT.png "
    "SYMBOL...\n"
    "       preview [--assets DIR] [--wait MS] [--scale S] [--columns N] --levels [--sheet OUT.png] "
    "[--tiles DIR] [--distinct N] [LEVEL...]\n";

const int kGap = 8;
const double kLabelHeight = 64;  // stage units under each tile of a level sheet
const std::uint8_t kSheetColour[3] = {0x3b, 0x2a, 0x20};

// The plain drawing: a game class bound to the symbol could want the whole game around it.
std::shared_ptr<runtime::DisplayObject> place(runtime::Runtime& rt, const std::string& symbol, int frame) {
    auto obj = rt.library().createPlain(*rt.library().symbol(symbol));
    rt.stage().addChild(obj);
    if (auto* clip = dynamic_cast<runtime::MovieClip*>(obj.get()); clip && frame > 0)
        clip->gotoAndStop(frame);
    return obj;
}

// Copies rows [0, rows) of a picture into the sheet at (x, y); with `light`, the picture is white
// on black and is laid over the sheet's colour as light (a label).
void blit(runtime::Image& sheet, const runtime::Image& tile, int x, int y, int rows, bool light = false) {
    for (int row = 0; row < std::min(rows, tile.height) && y + row < sheet.height; ++row)
        for (int col = 0; col < tile.width && x + col < sheet.width; ++col) {
            const std::uint8_t* s = &tile.pixels[(static_cast<size_t>(row) * tile.width + col) * 4];
            std::uint8_t* d = &sheet.pixels[(static_cast<size_t>(y + row) * sheet.width + x + col) * 4];
            for (int k = 0; k < 3; ++k)
                d[k] = light ? static_cast<std::uint8_t>(d[k] + (255 - d[k]) * s[k] / 255) : s[k];
            d[3] = 255;
        }
}

runtime::Image blankSheet(int tiles, int columns, int w, int h) {
    const int cols = std::min(columns, tiles);
    const int rows = (tiles + cols - 1) / cols;
    runtime::Image page{cols * w + (cols + 1) * kGap, rows * h + (rows + 1) * kGap, {}};
    page.pixels.resize(static_cast<size_t>(page.width) * page.height * 4);
    for (size_t i = 0; i < page.pixels.size(); i += 4)
        std::copy_n(kSheetColour, 3, &page.pixels[i]), page.pixels[i + 3] = 255;
    return page;
}

// The level's name, white on the cleared stage: everything else is hidden while it is drawn.
runtime::Image drawLabel(runtime::Runtime& rt, platform::HeadlessPlatform& platform, const std::string& text,
                         double scale) {
    std::vector<runtime::DisplayObject*> shown;
    for (int i = 0; i < rt.stage().numChildren(); ++i)
        if (auto* c = rt.stage().getChildAt(i); c->visible) shown.push_back(c), c->visible = false;
    auto label = runtime::make<runtime::TextField>();
    runtime::TextStyle style;
    style.size = kLabelHeight * 0.75;
    style.color = 0xffffff;
    style.bold = true;
    style.align = runtime::TextAlign::Center;
    style.width = 800;
    style.height = kLabelHeight;
    label->setStyle(style);
    label->setText(text);
    rt.stage().addChild(label);
    runtime::Image img = platform.draw(rt, scale);
    rt.stage().removeChild(label.get());
    for (auto* c : shown) c->visible = true;
    return img;
}

struct Options {
    std::string assets = LURKPAW_ASSETS_DIR, out, tiles;
    std::vector<std::string> names;
    int frame = 0, columns = 4, distinct = 0;
    double wait = -1, scale = 1;
    bool tree = false, sheet = false, levels = false;
};

int previewSymbols(const Options& o) {
    platform::HeadlessPlatform platform;
    runtime::Runtime rt(platform, {o.assets, "/tmp/lurkpaw-preview", 1});
    rt.library().loadDirectory(rt.platform(), o.assets + "/library");
    lurkpaw::registerGame(rt.library());  // drawn spots and buttons name the game's base classes
    for (auto& s : o.names)
        if (!rt.library().symbol(s)) {
            std::cerr << "preview: no symbol " << s << "\n";
            return 1;
        }
    const double wait = std::max(0.0, o.wait);
    std::string error;
    if (!o.sheet) {
        place(rt, o.names[0], o.frame);
        rt.advance(wait);
        if (o.tree) runtime::printTree(rt.stage(), std::cout);
        if (!platform.screenshot(rt, o.out, o.scale, error)) {
            std::cerr << "preview: " << error << "\n";
            return 1;
        }
        return 0;
    }
    const int w = static_cast<int>(800 * o.scale), h = static_cast<int>(480 * o.scale);
    const int n = static_cast<int>(o.names.size()), cols = std::min(o.columns, n);
    runtime::Image page = blankSheet(n, o.columns, w, h);
    for (int i = 0; i < n; ++i) {
        auto obj = place(rt, o.names[i], o.frame);
        rt.advance(wait);
        runtime::Image tile = platform.draw(rt, o.scale);
        rt.stage().removeChild(obj.get());
        blit(page, tile, kGap + i % cols * (w + kGap), kGap + i / cols * (h + kGap), h);
    }
    if (!platform::writePng(o.out, page, error)) {
        std::cerr << "preview: " << error << "\n";
        return 1;
    }
    return 0;
}

// Each level as the game plays it, drawn once it has come in.
int previewLevels(Options o) {
    runtime::Console::setSink([](const std::string&) {});
    auto data = std::filesystem::temp_directory_path() / ("lurkpaw-preview-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    if (!o.tiles.empty()) std::filesystem::create_directories(o.tiles);
    const double wait = o.wait < 0 ? 1000 : o.wait;
    const int w = static_cast<int>(800 * o.scale), h = static_cast<int>(480 * o.scale);
    const int labelRows = static_cast<int>(kLabelHeight * o.scale);
    int failures = 0;
    std::vector<std::uint64_t> hashes;
    {
        platform::HeadlessPlatform platform;
        runtime::Runtime rt(platform, {o.assets, data.string(), 7});
        rt.library().loadDirectory(rt.platform(), o.assets + "/library");
        lurkpaw::registerGame(rt.library());
        lurkpaw::startGame(rt);
        rt.activate();
        rt.advance(5100);  // the splash loads the episodes
        auto& game = lurkpaw::GameSingleton::getInstance();
        if (o.names.empty())
            if (auto* episodes = game.getEpisodeData())
                for (auto& ep : *episodes)
                    for (auto& level : ep.levels) o.names.push_back(level.name);
        const int n = static_cast<int>(o.names.size()), cols = std::min(o.columns, std::max(n, 1));
        runtime::Image page = blankSheet(std::max(n, 1), o.columns, w, h + labelRows);
        std::string error;
        for (int i = 0; i < n; ++i) {
            const std::string& id = o.names[i];
            if (!game.playLevel(id, std::nullopt, error)) {
                std::cerr << "preview: " << error << "\n";
                ++failures;
                hashes.push_back(0);
                continue;
            }
            rt.advance(wait);
            runtime::Image tile = platform.draw(rt, o.scale);
            hashes.push_back(art::perceptualHash(tile));
            if (!o.tiles.empty() && !platform::writePng(o.tiles + "/" + id + ".png", tile, error))
                std::cerr << "preview: " << error << "\n", ++failures;
            const int x = kGap + i % cols * (w + kGap), y = kGap + i / cols * (h + labelRows + kGap);
            blit(page, tile, x, y, h);
            if (o.sheet) blit(page, drawLabel(rt, platform, id, o.scale), x, y + h, labelRows, true);
        }
        if (o.sheet && !platform::writePng(o.out, page, error))
            std::cerr << "preview: " << error << "\n", ++failures;
        lurkpaw::stopGame();
    }
    std::filesystem::remove_all(data);
    runtime::Console::setSink({});
    if (o.distinct > 0) {
        int alike = 0, closest = 64;
        for (size_t i = 0; i < hashes.size(); ++i)
            for (size_t j = i + 1; j < hashes.size(); ++j) {
                int d = art::hashDistance(hashes[i], hashes[j]);
                closest = std::min(closest, d);
                if (d >= o.distinct) continue;
                ++alike;
                std::cout << "alike: " << o.names[i] << " and " << o.names[j] << " (" << d
                          << " of 64 bits apart)\n";
            }
        std::cout << o.names.size() << " levels: " << alike << " pairs fewer than " << o.distinct
                  << " bits apart; the closest two are " << closest << " bits apart\n";
        if (alike) ++failures;
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            o.assets = argv[++i];
        else if (a == "--frame" && i + 1 < argc)
            o.frame = std::stoi(argv[++i]);
        else if (a == "--wait" && i + 1 < argc)
            o.wait = std::stod(argv[++i]);
        else if (a == "--scale" && i + 1 < argc)
            o.scale = std::stod(argv[++i]);
        else if (a == "--columns" && i + 1 < argc)
            o.columns = std::max(1, std::stoi(argv[++i]));
        else if (a == "--tree")
            o.tree = true;
        else if (a == "--levels")
            o.levels = true;
        else if (a == "--tiles" && i + 1 < argc)
            o.tiles = argv[++i];
        else if (a == "--distinct" && i + 1 < argc)
            o.distinct = std::clamp(std::stoi(argv[++i]), 1, 64);
        else if (a == "--sheet" && i + 1 < argc) {
            o.sheet = true;
            o.out = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << kUsage;
            return 2;
        } else if (!o.sheet && !o.levels && !o.names.empty() && o.out.empty())
            o.out = a;
        else
            o.names.push_back(a);
    }
    if (o.scale <= 0 || o.scale > 4) {
        std::cerr << kUsage;
        return 2;
    }
    if (o.levels) return previewLevels(o);
    if (o.names.empty() || o.out.empty() || (!o.sheet && o.names.size() != 1)) {
        std::cerr << kUsage;
        return 2;
    }
    return previewSymbols(o);
}
