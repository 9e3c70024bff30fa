// The store JSON: an input is lpw2.json as it is on disk. The game starts on it, passes the
// splash to the home screen, is tapped about, goes back, and quits (which writes the store).

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzGame g(std::string(reinterpret_cast<const char*>(data), size));
    auto& rt = g.rt();
    rt.advance(5200);
    for (auto [x, y] : {std::pair{400.0, 300.0}, {400.0, 240.0}, {100.0, 400.0}, {700.0, 60.0}}) {
        rt.pointerDown(x, y);
        rt.pointerUp(x, y);
        rt.advance(600);
    }
    rt.keyDown(runtime::KeyboardEvent::BACK);
    rt.advance(600);
    rt.quit(0);
    return 0;
}
