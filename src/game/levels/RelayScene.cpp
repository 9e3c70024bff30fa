#include "game/levels/RelayScene.h"

namespace lurkpaw {

namespace {
using Kind = Reaction::Kind;
}  // namespace

std::vector<Bind> RelayDef::binds() const {
    Bind level{.path = "level", .hears = {"kittyFound"}};
    for (auto& p : playOn) level.hears.push_back(p.event);
    // Armed when the clip says "kittyFound", and for good: the same button to the clip's end.
    std::string cat = catButton, inLevel = "level.";
    if (cat.rfind(inLevel, 0) == 0)
        level.inside.push_back(
            {.path = cat.substr(inLevel.size()), .fromEvent = "kittyFound", .to = -1, .cat = true});
    else if (!cat.empty())
        return {level, {.path = cat, .cat = true}};
    return {level};
}

const std::vector<RelayDef>& RelayScene::table() {
    static const std::vector<RelayDef> defs = {
        {.id = "Level28",
         .playOn = {{.event = "trapClicked", .frame = 2}},
         .reactions = {.props = {{"level.crate", Kind::Rattle}}, .whileClip = "level"}},
        // The door opens only while the machine runs; before, it is shut fast.
        {.id = "Level29",
         .playOn = {{.event = "machineOn", .frame = 2}, {.event = "doorOpen", .label = "openDoor"}},
         .catButton = "",
         .reactions = {.props = {{"level.doorBtn", Kind::Rattle}}, .whileClip = "level"}},
        // The she-cat listens only once she has the flower.
        {.id = "Level31",
         .playOn = {{.event = "flowerClicked", .frame = 2}, {.event = "girlKitty", .label = "callKitty"}},
         .reactions = {.props = {{"level.girlKitty", Kind::Hop}, {"level.planter", Kind::Wobble}},
                       .whileClip = "level"}},
    };
    return defs;
}

RelayScene::RelayScene(const RelayDef& def) : LevelScene(def.id), m_def(def) {}

void RelayScene::init() {
    m_clip = child<runtime::MovieClip>("level");
    if (!m_clip) return;
    for (auto& p : m_def.playOn) m_clip->addEventListener(p.event, this, &RelayScene::onPlayOn);
    m_clip->addEventListener("kittyFound", this, &RelayScene::onFound);
}

void RelayScene::onPlayOn(runtime::Event& e) {
    for (auto& p : m_def.playOn) {
        if (e.type() != p.event) continue;
        // A label wins over a frame. In Level31 "flowerClicked" has none and plays from frame 2,
        // while "girlKitty" plays from "callKitty".
        if (*p.label)
            m_clip->gotoAndPlay(p.label);
        else
            m_clip->gotoAndPlay(p.frame);
        return;
    }
}

void RelayScene::onFound(runtime::Event&) {
    if (!*m_def.catButton) return end();
    // Armed for good: the trap's cat can still be caught once its clip is idle again.
    m_cat = child(m_def.catButton);
    // If the button is not found, no tap is listened for and the scene goes on.
    if (m_cat) m_cat->addEventListener(runtime::MouseEvent::CLICK, this, &RelayScene::onCat);
}

void RelayScene::onCat(runtime::Event&) {
    end();
}

void RelayScene::end() {
    for (auto& p : m_def.playOn) m_clip->removeEventListener(p.event, this, &RelayScene::onPlayOn);
    m_clip->removeEventListener("kittyFound", this, &RelayScene::onFound);
    if (m_cat) m_cat->removeEventListener(runtime::MouseEvent::CLICK, this, &RelayScene::onCat);
    m_clip = nullptr;
    m_cat = nullptr;
    found();
}

}  // namespace lurkpaw
