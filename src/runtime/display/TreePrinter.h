#pragma once

#include <ostream>
#include <string>

namespace runtime {

class DisplayObject;

// One object a line, indented two spaces per depth: name (or "-"), class, frame/total for
// clips, visible or hidden, drawn bounds in stage units as x,y,width,height, and a text
// field's text in double quotes.
// `focused` (the focus ring's object, if shown) is marked " focused".
void printTree(const DisplayObject& root, std::ostream& out, const DisplayObject* focused = nullptr);

}  // namespace runtime
