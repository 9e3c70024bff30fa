#include "game/levels/clips/ButtonClip.h"

#include <set>

namespace lurkpaw {

namespace {
using Does = ButtonClipStep::Does;
}

std::vector<Bind> ButtonClipDef::binds() const {
    std::vector<Bind> out;
    // The clip's "kittyFound" is a tap on the cat; a child shown stays, through every frame.
    for (auto& s : steps)
        out.push_back({.path = s.child,
                       .frame = s.does == Does::Show ? 1 : s.frame,
                       .to = s.does == Does::Show ? -1 : 0,
                       .cat = std::string(s.event) == "kittyFound"});
    return out;
}

const std::vector<ButtonClipDef>& ButtonClip::table() {
    static const std::vector<ButtonClipDef> defs = {
        // Level28: the trap springs, the cat jumps up and stays up while the trap sets itself again.
        {.id = "MOUSE_TRAP_LEVEL_ASSETS_Symbol1",
         .steps = {{.frame = 1, .does = Does::Listen, .child = "trapBtn", .event = "trapClicked"},
                   {.frame = 2, .does = Does::StopListening, .child = "trapBtn"},
                   {.frame = 54, .does = Does::Show, .child = "kittyBtn"}}},
        // Level29: start the machine, open its door while it runs, catch the cat before it ducks.
        {.id = "washingMachine",
         .steps = {{.frame = 1, .does = Does::Listen, .child = "machineBtn", .event = "machineOn"},
                   {.frame = 2, .does = Does::StopListening, .child = "machineBtn"},
                   {.frame = 3, .does = Does::Listen, .child = "doorBtn", .event = "doorOpen"},
                   {.frame = 41, .does = Does::StopListening, .child = "doorBtn"},
                   {.frame = 49, .does = Does::Listen, .child = "kittyBtn", .event = "kittyFound"},
                   {.frame = 77, .does = Does::StopListening, .child = "kittyBtn"}}},
        // Level31: the flower goes to the she-cat; tapped, she calls the cat.
        {.id = "romantic_billa_assets_Symbol1",
         .steps = {{.frame = 1, .does = Does::Listen, .child = "flowerBtn", .event = "flowerClicked"},
                   {.frame = 2, .does = Does::StopListening, .child = "flowerBtn"},
                   {.frame = 91, .does = Does::Listen, .child = "girlKitty", .event = "girlKitty"},
                   {.frame = 97, .does = Does::StopListening, .child = "girlKitty"}}},
    };
    return defs;
}

ButtonClip::ButtonClip(const ButtonClipDef& def) : MovieClip(def.id), m_def(def) {
    std::set<int> frames;
    for (auto& s : def.steps) frames.insert(s.frame);
    for (int f : frames) addFrameScript(f, [this, f] { enter(f); });
}

void ButtonClip::enter(int frame) {
    for (auto& s : m_def.steps) {
        if (s.frame != frame) continue;
        switch (s.does) {
            case Does::Listen:
                if (auto* b = child(s.child))
                    b->addEventListener(runtime::MouseEvent::CLICK, this, &ButtonClip::onButton);
                break;
            case Does::StopListening:
                if (auto* b = getChildByName(s.child))
                    b->removeEventListener(runtime::MouseEvent::CLICK, this, &ButtonClip::onButton);
                break;
            case Does::Show:
                if (auto* c = child(s.child)) c->visible = true;
                break;
        }
    }
}

void ButtonClip::onButton(runtime::Event& e) {
    auto* button = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
    for (auto& s : m_def.steps)
        if (s.does == Does::Listen && button && button->name == s.child) {
            dispatchEvent(s.event);  // the scene may end here: nothing of the clip is touched after
            return;
        }
}

}  // namespace lurkpaw
