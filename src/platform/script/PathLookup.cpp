/*
 * Walks down the display tree from root one dot-separated segment at a time, giving up with null
 * as soon as a segment has no match; an empty path has no segments and returns root itself.
 */
#include "platform/script/PathLookup.h"

#include <cstdlib>
#include <sstream>

#include "runtime/display/DisplayObjectContainer.h"

namespace platform {

runtime::DisplayObject* findByPath(runtime::DisplayObject& root, const std::string& path) {
    runtime::DisplayObject* at = &root;
    std::stringstream in(path);
    for (std::string seg; std::getline(in, seg, '.');) {
        int nth = 1;
        if (auto hash = seg.find('#'); hash != std::string::npos) {
            // For "b#2" this reads 2 and leaves "b"; text that is not a number reads as 0, which
            // is rejected below.
            nth = std::atoi(seg.c_str() + hash + 1);
            seg.resize(hash);
        }
        auto* box = dynamic_cast<runtime::DisplayObjectContainer*>(at);
        if (!box || seg.empty() || nth < 1) return nullptr;
        runtime::DisplayObject* found = nullptr;
        int seen = 0;
        for (auto& ch : box->children()) {
            bool match = ch->name == seg || (ch->name.empty() && ch->className() == seg);
            if (match && ++seen == nth) {
                found = ch.get();
                break;
            }
        }
        if (!found) return nullptr;
        at = found;
    }
    return at;
}

}  // namespace platform
