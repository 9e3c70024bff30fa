#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/platform/Platform.h"

namespace runtime {
class Stage;
}

namespace testsupport {

// What a player takes for things in a scene: the pieces drawn on their own (named or not) that
// cover more than a small share of the stage, found through the layers that hold them (the
// scene, its `level` clip: anything that covers most of the stage), and what a tap on each one
// reaches.
struct MapProp {
    runtime::DisplayObject* object;
    std::string path;      // names from the scene, or class name / art file and index for unnamed ones
    runtime::Rect bounds;  // on the stage
    std::optional<runtime::Point> at;  // where a tap reaches it (its middle where it can); none: covered
    runtime::DisplayObject* answerer = nullptr;  // what in it takes a tap there; null: nothing does
};

// A piece covering at least this share of the stage is a layer (looked into) or the backdrop.
constexpr double kLayerShare = 0.5;
// A prop smaller than this share of the stage is a detail: a jar on a shelf, a switch plate.
constexpr double kPropShare = 0.012;

std::vector<MapProp> mapProps(runtime::Stage& stage, runtime::DisplayObject& scene);

// Boxes each prop over a picture of the scene drawn at `scale`: green where a tap on it reaches
// something that answers, red where nothing does.
void drawTapMap(runtime::Image& picture, double scale, const std::vector<MapProp>& props);

}  // namespace testsupport
