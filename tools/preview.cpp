// Renders one library symbol to a PNG, for artists: the symbol is put on an empty stage, sent to
// a frame (or played for a while) and drawn exactly as the game draws it.
//
//   preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--tree] SYMBOL OUT.png

#include <iostream>
#include <string>

#include "game/Game.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Runtime.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TreePrinter.h"

int main(int argc, char** argv) {
    std::string assets = LURKPAW_ASSETS_DIR, symbol, out;
    int frame = 0;
    double wait = 0, scale = 1;
    bool tree = false;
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
        else if (a == "--tree")
            tree = true;
        else if (symbol.empty())
            symbol = a;
        else if (out.empty())
            out = a;
        else {
            std::cerr << "usage: preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--tree] SYMBOL "
                         "OUT.png\n";
            return 2;
        }
    }
    if (symbol.empty() || out.empty()) {
        std::cerr
            << "usage: preview [--assets DIR] [--frame F] [--wait MS] [--scale S] [--tree] SYMBOL OUT.png\n";
        return 2;
    }
    platform::HeadlessPlatform platform;
    runtime::Runtime rt(platform, {assets, "/tmp/lurkpaw-preview", 1});
    rt.library().loadDirectory(rt.platform(), assets + "/library");
    lurkpaw::registerGame(rt.library());  // drawn spots and buttons name the game's base classes
    if (!rt.library().symbol(symbol)) {
        std::cerr << "preview: no symbol " << symbol << "\n";
        return 1;
    }
    // The plain drawing: a game class bound to the symbol could want the whole game around it.
    auto obj = rt.library().createPlain(*rt.library().symbol(symbol));
    rt.stage().addChild(obj);
    if (auto* clip = dynamic_cast<runtime::MovieClip*>(obj.get()); clip && frame > 0)
        clip->gotoAndStop(frame);
    rt.advance(wait);
    if (tree) runtime::printTree(rt.stage(), std::cout);
    std::string error;
    if (!platform.screenshot(rt, out, scale, error)) {
        std::cerr << "preview: " << error << "\n";
        return 1;
    }
    return 0;
}
