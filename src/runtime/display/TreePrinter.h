#pragma once

#include <ostream>
#include <string>

namespace runtime {

class DisplayObject;

// One object a line, indented two spaces per depth: name (or "-"), class, frame/total for
// clips, visible or hidden, drawn bounds in stage units as x,y,width,height, and a text
// field's text in double quotes.
void printTree(const DisplayObject& root, std::ostream& out);

// Finds "a.b#2.c" below root: each segment is a child's instance name, or its class name when
// it has none, and "#N" picks the N-th such child (from 1). Null when nothing matches.
DisplayObject* findByPath(DisplayObject& root, const std::string& path);

}  // namespace runtime
