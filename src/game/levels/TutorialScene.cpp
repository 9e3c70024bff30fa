/*
 * Steps a timeline through the stops of a TutorialDef. Each stop's frame script halts the scene
 * and listens to one child; the tap then plays on to the next stop or sends "catFound" on the
 * scene itself. Every ending passes through that event, so onCatFound is the one place that calls
 * found().
 */
#include "game/levels/TutorialScene.h"

#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
using Then = TutorialStop::Then;
}  // namespace

// Gives one entry per stop, not per button: Tutorial_03 lists boxBtn twice, for frames 1 and 28.
std::vector<Bind> TutorialDef::binds() const {
    std::vector<Bind> out;
    for (auto& s : stops)
        out.push_back({.path = s.button,
                       .frame = s.frame,
                       .cat = s.then == Then::CatFound,
                       .hears = s.then == Then::ClipFindsCat ? std::vector<std::string>{"catFound"}
                                                             : std::vector<std::string>{}});
    return out;
}

const std::vector<TutorialDef>& TutorialScene::table() {
    static const std::vector<TutorialDef> defs = {
        {.id = "Tutorial_01", .stops = {{.frame = 1, .button = "catBtn", .then = Then::CatFound}}},
        {.id = "Tutorial_02",
         .stops = {{.frame = 15, .button = "boxBtn", .then = Then::PlayFrom, .playFrom = 16},
                   {.frame = 37, .button = "catBtn", .then = Then::CatFound}}},
        {.id = "Tutorial_03",
         .stops = {{.frame = 1, .button = "boxBtn", .then = Then::PlayFrom, .playFrom = 3},
                   {.frame = 28, .button = "boxBtn", .then = Then::PlayFrom, .playFrom = 29},
                   {.frame = 50, .button = "catBtn", .then = Then::CatFound}}},
        {.id = "Tutorial_04",
         .stops = {{.frame = 1, .button = "fanBtn", .then = Then::PlayFrom, .playFrom = 2},
                   {.frame = 4, .button = "fanBtn2", .then = Then::PlayFrom, .playFrom = 5},
                   {.frame = 7, .button = "fan", .then = Then::ClipFindsCat}}},
    };
    return defs;
}

TutorialScene::TutorialScene(const TutorialDef& def) : LevelScene(def.id), m_def(def) {
    addEventListener("catFound", this, &TutorialScene::onCatFound);
    // The script captures only the scene; atStop() finds its stop again by the current frame, so
    // stop frames must match the timeline's numbering from 1.
    for (auto& s : def.stops) addFrameScript(s.frame, [this] { atStop(); });
}

void TutorialScene::atStop() {
    stop();
    for (auto& s : m_def.stops) {
        if (s.frame != currentFrame()) continue;
        auto* target = getChildByName(s.button);
        if (!target) return;
        if (s.then == Then::ClipFindsCat)
            target->addEventListener("catFound", this, &TutorialScene::onClipCatFound);
        else
            target->addEventListener(runtime::MouseEvent::CLICK, this, &TutorialScene::onButton);
    }
}

// Each button acts once: its handler goes before anything else happens.
void TutorialScene::onButton(runtime::Event& e) {
    if (auto* button = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
        button->removeEventListener(runtime::MouseEvent::CLICK, this, &TutorialScene::onButton);
    for (auto& s : m_def.stops) {
        if (s.frame != currentFrame()) continue;
        // Resumes beyond the stop: in Tutorial_02 the tap at frame 15 plays from 16 and runs on to
        // the stop at 37.
        if (s.then == Then::PlayFrom) gotoAndPlay(s.playFrom);
        if (s.then == Then::CatFound) dispatchEvent("catFound");
        // The jump may have changed currentFrame(), so going on with the loop could match a later
        // stop to the same tap.
        return;
    }
}

void TutorialScene::onClipCatFound(runtime::Event& e) {
    if (auto* clip = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
        clip->removeEventListener("catFound", this, &TutorialScene::onClipCatFound);
    // Sent again on the scene, since the constructor's listener is on the scene and not on the
    // clip.
    dispatchEvent("catFound");
}

void TutorialScene::onCatFound(runtime::Event&) {
    // Removed first, so a second "catFound" cannot end the level again.
    removeEventListener("catFound", this, &TutorialScene::onCatFound);
    runtime::Console::line("End");
    found();
}

}  // namespace lurkpaw
