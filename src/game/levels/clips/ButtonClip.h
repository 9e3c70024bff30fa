#pragma once

#include <vector>

#include "game/levels/Bind.h"
#include "runtime/display/MovieClip.h"

namespace lurkpaw {

// What a clip does with one of its children on entering a frame.
struct ButtonClipStep {
    enum class Does {
        Listen,         // a tap on the button dispatches `event` on the clip
        StopListening,  // the button takes no more taps
        Show,           // the child is shown and stays shown, also when the clip starts over
    };
    int frame;
    Does does;
    const char* child;
    const char* event = "";
};

struct ButtonClipDef {
    const char* id;  // the library symbol it plays: a clip's id names no level
    std::vector<ButtonClipStep> steps;

    std::vector<Bind> binds() const;
};

// A scene's clip that listens to its own buttons on some frames and tells the scene by an event;
// the scene answers by playing it on. Its stops and jumps are in the drawing.
class ButtonClip : public runtime::MovieClip {
public:
    explicit ButtonClip(const ButtonClipDef& def);
    static const std::vector<ButtonClipDef>& table();

private:
    void enter(int frame);
    void onButton(runtime::Event& e);

    const ButtonClipDef& m_def;
};

}  // namespace lurkpaw
