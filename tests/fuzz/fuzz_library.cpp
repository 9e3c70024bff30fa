// The library XML loader: an input is one library file. Every symbol it defines is made, put on
// the stage, sent to each of its labels and its last frame, tapped at, stepped and printed. A
// symbol may build ten thousand objects, so making stops at twenty thousand to keep inputs quick.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzGame.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TreePrinter.h"
#include "runtime/library/Library.h"

namespace {
int objectsIn(const runtime::DisplayObject& o) {
    int n = 1;
    if (auto* c = dynamic_cast<const runtime::DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) n += objectsIn(*child);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    runtime::RuntimeOptions o;
    o.assetsDir = LURKPAW_FIXTURES_DIR;  // art/basic/*.svg for the seeds' pictures
    o.dataDir = fuzz::freshDataDir();
    o.seed = 1;
    runtime::Runtime rt(fuzz::headless(), o);
    runtime::Library& lib = rt.library();
    lib.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    int objects = 0;
    for (auto& [name, symbol] : lib.symbols()) {
        if (objects > 20000) break;
        auto made = lib.create(name);
        objects += objectsIn(*made);
        rt.stage().addChild(made);
        if (auto* clip = made->asMovieClip()) {
            for (auto& [frame, label] : symbol.labels) clip->gotoAndPlay(label);
            clip->gotoAndStop(clip->totalFrames());
            clip->play();
        }
    }
    rt.pointerDown(400, 240);
    rt.pointerUp(400, 240);
    rt.advance(250);
    std::ostringstream tree;
    runtime::printTree(rt.stage(), tree);
    return 0;
}
