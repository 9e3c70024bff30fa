#pragma once

#include <string>

namespace runtime {
class DisplayObject;
}

namespace platform {

// The scripts' lenient lookup, for `tap @path`: finds "a.b#2.c" below root, where each segment is
// a child's instance name, or its class name when it has none, and "#N" picks the N-th such child
// (from 1). Null when nothing matches. Game code binds its art with MovieClip::child instead,
// which fails loudly.
runtime::DisplayObject* findByPath(runtime::DisplayObject& root, const std::string& path);

}  // namespace platform
