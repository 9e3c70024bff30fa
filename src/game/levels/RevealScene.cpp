/*
 * Runs one tap-then-catch scene from its RevealDef row. A tap on the trigger plays the clip, the
 * clip's found event shows or arms the cat button or starts the end delay, and a tap on the armed
 * button ends the level. The handlers keep reading the row through a reference, so a row has to
 * outlive its scene. Progress is not stored in a flag: it lies in which listeners are registered
 * at the moment and in the clip's current frame. binds() gives the same children and events as
 * data, so it has to stay in step with what init() and the handlers listen to.
 */
#include "game/levels/RevealScene.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
using Trigger = RevealDef::Trigger;
using Before = RevealDef::Before;
using OnFound = RevealDef::OnFound;
using Kind = Reaction::Kind;
}  // namespace

// Sorts the row's paths into children of the scene and parts inside the clip. Level33 gives
// fanBtn, kittyBtn, lightBtn and then level, with fan and lamp inside the last.
std::vector<Bind> RevealDef::binds() const {
    Bind reveal{.path = clip, .hears = {foundEvent}};
    if (hidesAgain) reveal.hears.push_back("kittyLost");
    std::vector<Bind> out = {{.path = trigger}};
    // A part of the clip is bound once, when the scene is placed: one and the same child on all
    // the clip's frames.
    auto bind = [&](const char* path, bool cat) {
        // The dot belongs to the prefix, so a sibling whose name merely begins with the clip's
        // name is not taken for a part of it. With clip "level", "level.kittyBtn" becomes
        // "kittyBtn" inside the clip, while plain "kittyBtn" stays a child of the scene.
        std::string p = path, inClip = std::string(clip) + ".";
        if (p.rfind(inClip, 0) == 0)
            reveal.inside.push_back({.path = p.substr(inClip.size()), .to = -1, .cat = cat});
        else
            out.push_back({.path = p, .cat = cat});
    };
    // Level14 has an empty catButton, and so gets no cat entry at all.
    if (*catButton) bind(catButton, true);
    for (const char* part : {triggerTurnsOn, sideSwitch.part})
        if (*part) bind(part, false);
    if (*sideSwitch.button) out.push_back({.path = sideSwitch.button});
    // Has to come after the bind calls: push_back copies reveal, and parts added to reveal.inside
    // later would be missing from the copy.
    out.push_back(reveal);
    return out;
}

// Built on the first call and kept until the program ends, which lets scenes hold references to
// the rows. Fields a row leaves out take the defaults in RevealDef, and those it names must follow
// the order of declaration there.
const std::vector<RevealDef>& RevealScene::table() {
    static const std::vector<RevealDef> defs = {
        {.id = "Level4",
         .trigger = "birdBtn",
         .clip = "level4",
         .onTrigger = Trigger::StaysArmed,
         .before = Before::HiddenArmed,
         .onFound = OnFound::Show,
         .foundEvent = "catFound",
         // the bush and its planter rustle together
         .reactions = {.props = {{"level4.planter", Kind::Rattle, {"level4.bushLeft", "level4.bushRight"}}},
                       .whileClip = "level4"}},
        {.id = "Level13",
         .trigger = "bottelBtn",
         .reactions = {.props = {{"level.sack", Kind::Puff}}, .whileClip = "level"}},
        {.id = "Level14",
         .trigger = "level.frameBtn",  // the painting itself, wherever it swings or falls
         .catButton = "",
         .onTrigger = Trigger::Resume,
         .before = Before::Unarmed,
         .onFound = OnFound::EndAfterDelay},
        {.id = "Level16",
         .trigger = "hornBtn",
         .catButton = "level.kittyBtn",
         .onTrigger = Trigger::OnlyOnFrame1,
         .before = Before::Unarmed,
         .hidesAgain = true,
         .reactions = {.props = {{"level.cartBox", Kind::Rattle}}, .whileClip = "level"}},
        {.id = "Level17",
         .trigger = "clockBtn",
         .onTrigger = Trigger::StaysArmed,
         .before = Before::HiddenArmed,
         .onFound = OnFound::Show,
         .hideAtConstruction = true},
        {.id = "Level19",
         .trigger = "ratBtn",
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.teddy", Kind::Wobble}}, .whileClip = "level"}},
        {.id = "Level20",
         .trigger = "woolBtn",
         .catButton = "level.kittyBtn",
         .before = Before::Unarmed,
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.chairArm", Kind::Puff}}, .whileClip = "level"}},
        {.id = "Level21",
         .trigger = "childBtn",
         .catButton = "level.kittyBtn",
         .before = Before::Unarmed,
         .hidesTrigger = true,
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.pitFront", Kind::Puff}}, .whileClip = "level"}},
        {.id = "Level22",
         .trigger = "windowBtn",
         .catButton = "level.kittyBtn",
         .before = Before::Unarmed,
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.seat", Kind::Rattle}}, .whileClip = "level"}},
        {.id = "Level23",
         .trigger = "radioBtn",
         .catButton = "level.kittyBtn",
         .before = Before::Unarmed,
         .hidesAgain = true,
         .reactions = {.props = {{"level.box", Kind::Rattle, {"level.lid"}}}, .whileClip = "level"}},
        {.id = "Level24",
         .trigger = "doorBtn",
         .startFrame = 4,
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.curtain", Kind::Sway}}, .whileClip = "level"}},
        {.id = "Level32",
         .trigger = "windowBtn",
         .reactions = {.props = {{"level.flapLeft", Kind::Rattle, {"level.flapRight"}}},
                       .whileClip = "level"}},
        {.id = "Level33",
         .trigger = "fanBtn",
         .triggerTurnsOn = "level.fan",
         .sideSwitch = {.button = "lightBtn", .part = "level.lamp"},
         .reactions = {.props = {{"level.book", Kind::Rattle}}, .whileClip = "level"}},
        {.id = "Level41",
         .trigger = "bottleBtn",
         .before = Before::HiddenArmed,
         .onFound = OnFound::Show,
         .hidesTrigger = true,
         .hearsFoundOnce = true},
        // Not in the episodes; its taps are the runtime's clicks, as every scene's are.
        {.id = "Level60",
         .trigger = "btn",
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.door", Kind::Rattle}}, .whileClip = "level"}},
        {.id = "Level61",
         .trigger = "switchBtn",
         .before = Before::HiddenUnarmed,
         .onFound = OnFound::ShowAndArm,
         .hidesTrigger = true,
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.toaster", Kind::Rattle, {"level.toastLeft", "level.toastRight"}}},
                       .whileClip = "level"}},
        {.id = "Level62", .trigger = "switchBtn", .hearsFoundOnce = true},
        {.id = "Level66",
         .trigger = "stickBtn",
         .hearsFoundOnce = true,
         .reactions = {.props = {{"level.pup", Kind::Hop}, {"level.heap", Kind::Puff}},
                       .whileClip = "level"}},
    };
    return defs;
}

RevealScene::RevealScene(const RevealDef& def) : LevelScene(def.id), m_def(def) {
    // Hides the cat ahead of init(), which hides it again for the Hidden modes but runs later.
    if (def.hideAtConstruction)
        if (auto* cat = child(def.catButton)) cat->visible = false;
}

// Each child is checked before use, so one that is not found drops only its own part of the scene.
void RevealScene::init() {
    m_clip = child<runtime::MovieClip>(m_def.clip);
    m_trigger = child(m_def.trigger);
    if (*m_def.catButton) m_cat = child(m_def.catButton);
    if (*m_def.sideSwitch.button) m_sideSwitch = child(m_def.sideSwitch.button);
    if (m_trigger) m_trigger->addEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
    if (m_sideSwitch) m_sideSwitch->addEventListener(MouseEvent::CLICK, this, &RevealScene::onSideSwitch);
    if (m_clip) {
        m_clip->addEventListener(m_def.foundEvent, this, &RevealScene::onFound);
        if (m_def.hidesAgain) m_clip->addEventListener("kittyLost", this, &RevealScene::onLost);
    }
    // Only the two Hidden modes change anything here; VisibleUnarmed and Unarmed both leave the
    // button as the drawing has it.
    if (m_cat && (m_def.before == Before::HiddenArmed || m_def.before == Before::HiddenUnarmed))
        m_cat->visible = false;
    // Goes together with OnFound::Show, which makes the cat visible but does not arm it. A row
    // with Show and another Before mode would have a cat that no tap can catch.
    if (m_def.before == Before::HiddenArmed) arm(true);
}

// Adds or removes the one listener that leads to end(). Without a cat button it does nothing, so
// callers need no check of their own.
void RevealScene::arm(bool on) {
    if (!m_cat) return;
    if (on)
        m_cat->addEventListener(MouseEvent::CLICK, this, &RevealScene::onCat);
    else
        m_cat->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onCat);
}

void RevealScene::releaseTrigger() {
    if (m_trigger) m_trigger->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
}

// Released, StaysArmed and OnlyOnFrame1 differ in which taps count, then share the steps below the
// switch; Resume leaves early.
void RevealScene::onTrigger(runtime::Event&) {
    if (!m_clip) return;
    switch (m_def.onTrigger) {
        case Trigger::Released:
            releaseTrigger();
            break;
        case Trigger::StaysArmed:
            break;
        case Trigger::OnlyOnFrame1:
            // A tap in the middle of the clip is ignored and the trigger keeps its listener, so it
            // works again once the clip is back on frame 1.
            if (m_clip->currentFrame() != 1) return;
            break;
        case Trigger::Resume:
            // Returns at once, because the shared steps would send the clip back to startFrame and
            // lose the place where it stopped.
            m_clip->play();
            return;
    }
    // m_trigger needs no check: this handler is only ever registered on it, after init() has found
    // it.
    if (m_def.hidesTrigger) m_trigger->visible = false;
    if (*m_def.triggerTurnsOn)
        if (auto* part = child<runtime::MovieClip>(m_def.triggerTurnsOn)) part->gotoAndStop(2);
    m_clip->gotoAndPlay(m_def.startFrame);
}

void RevealScene::onFound(runtime::Event&) {
    // Dropped before the switch, so a clip that passes its found frame again does not run this
    // handler a second time. Rows with hidesAgain leave the flag off, as they need the event on
    // each round.
    if (m_def.hearsFoundOnce) m_clip->removeEventListener(m_def.foundEvent, this, &RevealScene::onFound);
    switch (m_def.onFound) {
        case OnFound::Show:
            if (m_cat) m_cat->visible = true;
            break;
        case OnFound::Arm:
            arm(true);
            break;
        case OnFound::ShowAndArm:
            if (m_cat) m_cat->visible = true;
            arm(true);
            break;
        case OnFound::EndAfterDelay:
            // The clip rests on its last frame: playing on would wrap to the idle frame and hide
            // the cat the player has just uncovered.
            releaseTrigger();
            // This branch calls found() itself: Level14 has no cat button, so onCat and end() are
            // not reached there. The callback therefore does its own clean-up first.
            m_endDelay = after(600, [this] {
                releaseTrigger();
                m_clip->removeEventListener(m_def.foundEvent, this, &RevealScene::onFound);
                m_endDelay.cancel();
                found();
            });
            break;
    }
}

// Takes the scene back to waiting for the trigger. In Level23 the first tap released the trigger,
// so without adding it again the cat could not be brought back after hiding.
void RevealScene::onLost(runtime::Event&) {
    arm(false);
    if (m_trigger) m_trigger->addEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
}

void RevealScene::onSideSwitch(runtime::Event&) {
    // Works once. The switch touches neither the trigger nor the cat, so it can be tapped before
    // or after the reveal, or not at all.
    m_sideSwitch->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onSideSwitch);
    if (auto* part = child<runtime::MovieClip>(m_def.sideSwitch.part)) part->gotoAndStop(2);
}

void RevealScene::onCat(runtime::Event&) {
    end();
}

// The listeners go before found(), so a late tap or clip event cannot report the cat twice.
void RevealScene::end() {
    arm(false);
    releaseTrigger();
    if (m_sideSwitch) m_sideSwitch->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onSideSwitch);
    if (m_clip) {
        m_clip->removeEventListener(m_def.foundEvent, this, &RevealScene::onFound);
        m_clip->removeEventListener("kittyLost", this, &RevealScene::onLost);
    }
    found();
}

}  // namespace lurkpaw
