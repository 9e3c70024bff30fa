/*
 * Serves scenes whose drawing does all the work, leaving the code to wait for one signal that the
 * cat was found. A row with a catPart ends on a tap on that part, and a row without one ends when
 * its clip dispatches "kittyFound". init attaches the one listener that applies, and both ways
 * meet in onFound. Before that, the constructor can turn tap charging on and arrange for a random
 * hiding place, as the row asks.
 */
#include "game/levels/ClipScene.h"

#include "game/app/GameSingleton.h"
#include "game/core/RandomNumber.h"

namespace lurkpaw {

namespace {
using Kind = Reaction::Kind;
}  // namespace

// The drawings' "single touch points" setting needs nothing here: the runtime only ever delivers
// single-point taps.
std::vector<Bind> ClipSceneDef::binds() const {
    std::vector<Bind> out;
    // Reading the first character tests for an empty string, so these fields must hold "" and not
    // a null pointer when unused.
    if (*catPart)
        out.push_back({.path = catPart, .cat = true});
    else
        out.push_back({.path = clip, .hears = {"kittyFound"}});
    // In Level3 catPart and catPlaces are both "kitty", so that child is listed twice: once as the
    // cat and once as the clip to be placed.
    if (*catPlaces) out.push_back({.path = catPlaces});
    for (const char* other : others) out.push_back({.path = other});
    return out;
}

// A row that names neither clip nor catPart, such as Level51, waits for "kittyFound" from the
// default child "level". Scenes refer to these rows instead of copying them, which the static
// lifetime allows.
const std::vector<ClipSceneDef>& ClipScene::table() {
    static const std::vector<ClipSceneDef> defs = {
        {.id = "Level1",
         .catPart = "kittyBtn",
         .beginsPlay = true,
         .others = {"cat"},
         .reactions = {.props = {{"sofa", Kind::Puff, {"tag"}}}}},
        {.id = "Level3", .catPart = "kitty", .catPlaces = "kitty", .others = {"sadi1", "sadi2", "sadi3"}},
        {.id = "Level6", .clip = "level6"},
        {.id = "Level26",
         .catPart = "level.kittyBtn",
         .reactions = {.props = {{"level.table", Kind::Rattle, {"level.wand"}}}}},
        // The train passes the crate the cat sits in again and again: the crate answers whenever.
        {.id = "Level39", .reactions = {.props = {{"level.crate", Kind::Rattle}}}},
        {.id = "Level42",
         .reactions = {.props = {{"level.blockA", Kind::Wobble, {"level.blockB", "level.blockC"}},
                                 {"level.chest", Kind::Rattle}},
                       .whileClip = "level"}},
        {.id = "Level43", .reactions = {.props = {{"level.bookcase", Kind::Rattle}}, .whileClip = "level"}},
        {.id = "Level44", .reactions = {.props = {{"level.tyres", Kind::Wobble}}, .whileClip = "level"}},
        {.id = "Level45",
         .reactions = {.props = {{"level.curtainLeft", Kind::Sway},
                                 {"level.curtainRight", Kind::Sway},
                                 {"level.radiator", Kind::Rattle}},
                       .whileClip = "level"}},
        {.id = "Level46", .reactions = {.props = {{"level.bale", Kind::Puff}}, .whileClip = "level"}},
        {.id = "Level51"},
        {.id = "Level52",
         .reactions = {.props = {{"fire", Kind::Puff},
                                 {"stool", Kind::Wobble},
                                 {"level.basket", Kind::Rattle, {"level.logs"}}},
                       .whileClip = "level"}},
        {.id = "Level53",
         .reactions = {.props = {{"level.counter", Kind::Rattle},
                                 {"level.bowl", Kind::Rattle, {"level.bowlFront"}}},
                       .whileClip = "level"}},
        {.id = "Level54",
         .reactions = {.props = {{"level.sack", Kind::Puff, {"level.letters"}}}, .whileClip = "level"}},
        // The cat is on show in its drawer from the start: the rest of the chest only rattles.
        {.id = "Level58", .catPart = "level.kitty", .reactions = {.props = {{"level.chest", Kind::Rattle}}}},
    };
    return defs;
}

ClipScene::ClipScene(const ClipSceneDef& def) : LevelScene(def.id), m_def(def) {
    // Done on construction and not in init, so the flag is already set when the constructor
    // returns. Rows without beginsPlay leave it as it was.
    if (m_def.beginsPlay) GameSingleton::getInstance().game_on = true;
    // Where the cat hides is drawn on the scene's first frame, before it is ever shown.
    if (*m_def.catPlaces)
        addFrameScript(1, [this] {
            // The clip is looked up when the frame script runs, not when it is registered. The
            // upper bound comes from the clip's own frame count, so a place added to the drawing
            // joins the draw without a change here.
            if (auto* places = child<runtime::MovieClip>(m_def.catPlaces))
                places->gotoAndStop(RandomNumber::randomNumWithin(1, places->totalFrames()));
        });
}

// At most one of m_cat and m_clip is set here and the other stays null, which onFound relies on to
// know what to detach. If the child is absent from the drawing, both stay null and nothing is
// attached.
void ClipScene::init() {
    if (*m_def.catPart) {
        m_cat = child(m_def.catPart);
        if (m_cat) m_cat->addEventListener(runtime::MouseEvent::CLICK, this, &ClipScene::onFound);
    } else {
        m_clip = child(m_def.clip);
        if (m_clip) m_clip->addEventListener("kittyFound", this, &ClipScene::onFound);
    }
}

void ClipScene::onFound(runtime::Event&) {
    // The listener goes before found() is called, so a second tap or a repeated "kittyFound"
    // cannot report the cat twice.
    if (m_cat) m_cat->removeEventListener(runtime::MouseEvent::CLICK, this, &ClipScene::onFound);
    if (m_clip) m_clip->removeEventListener("kittyFound", this, &ClipScene::onFound);
    m_cat = m_clip = nullptr;
    found();
}

}  // namespace lurkpaw
