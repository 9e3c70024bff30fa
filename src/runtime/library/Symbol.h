#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform/Platform.h"
#include "runtime/time/Ease.h"

namespace runtime {

// The transform of a timeline child at one frame; unset values keep the placement's own.
struct TransformKey {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    Ease ease = Ease::Linear;  // how the values arrive here from the previous key
};

struct Transform {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

// One child of a symbol's timeline: what it is and the frames on which it exists.
struct Placement {
    enum class Kind { Svg, Clip, Text };
    Kind kind = Kind::Svg;
    std::string name;    // instance name, may be empty
    std::string source;  // SVG path or symbol name
    int from = 1;
    int to = 1;
    int depth = 0;  // document order: lower is further back
    Transform base;
    bool visible = true;
    std::optional<bool> mouseEnabled;
    int startFrame = 0;  // a clip shown stopped on this frame (0: plays from frame 1)
    std::vector<TransformKey> keys;
    unsigned states = 0;  // button symbols: bit set of ButtonState
    TextStyle textStyle;
    std::string text;
    std::string file;  // where it was written, for messages
    int line = 0;

    bool spans(int frame) const { return frame >= from && frame <= to; }
    Transform at(int frame) const;
};

enum ButtonState : unsigned { kUp = 1, kOver = 2, kDown = 4, kHit = 8 };

struct FrameAction {
    enum class Kind { None, Stop, Play, GotoAndPlay, GotoAndStop };
    Kind kind = Kind::None;
    std::string target;    // label or frame number
    std::string dispatch;  // event dispatched on the clip after the action
};

struct Symbol {
    std::string name;
    int frames = 1;
    bool button = false;
    std::string base;  // a C++ class the symbol is made as (a drawn hiding spot: "InteractiveObject")
    std::vector<std::pair<int, std::string>> labels;
    std::map<int, std::vector<FrameAction>> actions;
    std::vector<Placement> placements;
    std::string file;
    int line = 0;

    // 0 when there is no such label.
    int frameOfLabel(const std::string& label) const;
    // The label at or before a frame (what currentLabel reports), empty if none.
    std::string labelAt(int frame) const;
};

struct SoundDef {
    std::string name;
    std::string source;  // relative to the assets folder
};

}  // namespace runtime
