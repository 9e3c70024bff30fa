/*
 * Stops on each of frames 1 to 3, so moving between them takes a call from outside.
 */
#include "game/levels/clips/Figurine.h"

namespace lurkpaw {

Figurine::Figurine(const std::string& symbol, bool holdsCat) : MovieClip(symbol), breakKitty(holdsCat) {
    for (int f = 1; f <= 3; ++f) addFrameScript(f, [this] { stop(); });
}

}  // namespace lurkpaw
