#include "game/levels/TutorialScene.h"

#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
using Then = TutorialStop::Then;

const std::vector<TutorialDef>& tutorials() {
    static const std::vector<TutorialDef> defs = {
        {"Tutorial_01", {{1, "catBtn", Then::CatFound}}},
        {"Tutorial_02", {{15, "boxBtn", Then::PlayFrom, 16}, {37, "catBtn", Then::CatFound}}},
        {"Tutorial_03",
         {{1, "boxBtn", Then::PlayFrom, 3},
          {28, "boxBtn", Then::PlayFrom, 29},
          {50, "catBtn", Then::CatFound}}},
        {"Tutorial_04",
         {{1, "fanBtn", Then::PlayFrom, 2},
          {4, "fanBtn2", Then::PlayFrom, 5},
          {7, "fan", Then::ClipFindsCat}}},
    };
    return defs;
}
}  // namespace

void TutorialScene::registerAll(runtime::Library& library) {
    for (auto& def : tutorials()) {
        if (!library.symbol(def.id)) continue;
        const TutorialDef* d = &def;
        library.bindClass(def.id, [d] { return runtime::make<TutorialScene>(*d); });
    }
    if (library.symbol("tut_FanSidePaperFall"))
        library.bindClass("tut_FanSidePaperFall", [] { return runtime::make<tut_FanSidePaperFall>(); });
}

TutorialScene::TutorialScene(const TutorialDef& def) : LevelScene(def.id), m_def(def) {
    addEventListener("catFound", this, &TutorialScene::onCatFound);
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
        if (s.then == Then::PlayFrom) gotoAndPlay(s.playFrom);
        if (s.then == Then::CatFound) dispatchEvent("catFound");
        return;
    }
}

void TutorialScene::onClipCatFound(runtime::Event& e) {
    if (auto* clip = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
        clip->removeEventListener("catFound", this, &TutorialScene::onClipCatFound);
    dispatchEvent("catFound");
}

void TutorialScene::onCatFound(runtime::Event&) {
    removeEventListener("catFound", this, &TutorialScene::onCatFound);
    removeDispObj();
    runtime::Console::line("End");
    changeLevel();
}

tut_FanSidePaperFall::tut_FanSidePaperFall() : MovieClip("tut_FanSidePaperFall") {
    addFrameScript(1, [this] {
        if (auto* cat = getChildByName("catBtn"))
            cat->addEventListener(runtime::MouseEvent::CLICK, this, &tut_FanSidePaperFall::onCat);
    });
    addFrameScript(102, [this] { stop(); });
}

void tut_FanSidePaperFall::onCat(runtime::Event&) {
    dispatchEvent("catFound");
}

}  // namespace lurkpaw
