/*
 * Builds several kinds of level scene, most of them from rows of constant tables, and binds them
 * to library symbols. In a scene, init() fetches the children and hooks their events, handlers or
 * timers move the clips on, and the way out is removeDispObj() followed by changeLevel(). Scenes
 * built from a row keep a reference to it, so the tables are function-local statics that outlive
 * them.
 */
#include "game/levels/TrickScenes.h"

#include "game/app/GameSingleton.h"
#include "game/app/RandomNumber.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
using T = RevealDef::Trigger;
using B = RevealDef::Before;
using F = RevealDef::OnFound;

// The factory runs later than this loop, so it captures the address of the row. That holds only
// while the vector is neither destroyed nor resized.
template <class Scene, class Def>
void bindTable(runtime::Library& library, const std::vector<Def>& defs) {
    for (auto& d : defs) {
        if (!library.symbol(d.id)) continue;  // not drawn yet
        const Def* def = &d;
        library.bindClass(d.id, [def] { return runtime::make<Scene>(*def); });
    }
}
}  // namespace

// Reveal scenes

const std::vector<RevealDef>& RevealScene::table() {
    // Fields left out of a row take the defaults of RevealDef, so each clip here starts at frame
    // 2. Level4 waits for "catFound", the others for "kittyFound"; the trailing true sets
    // hidesAgain.
    static const std::vector<RevealDef> defs = {
        {"Level4", "birdBtn", "level4", "kittyBtn", T::StaysArmed, B::HiddenArmed, F::Show, "catFound"},
        {"Level13", "bottelBtn", "level", "kittyBtn", T::Released, B::VisibleUnarmed, F::Arm},
        {"Level14", "frameBtn", "level", "", T::Resume, B::Unarmed, F::EndAfterDelay},
        {"Level16", "hornBtn", "level", "level.kittyBtn", T::OnlyOnFrame1, B::Unarmed, F::Arm, "kittyFound",
         true},
        {"Level23", "radioBtn", "level", "level.kittyBtn", T::Released, B::Unarmed, F::Arm, "kittyFound",
         true},
    };
    return defs;
}

RevealScene::RevealScene(const RevealDef& def) : LevelScene(def.id), m_def(def) {}

void RevealScene::init() {
    m_clip = child<runtime::MovieClip>(m_def.clip);
    m_trigger = child(m_def.trigger);
    // An empty path leaves m_cat null, which arm() and onFound() both check for.
    if (*m_def.catButton) m_cat = child(m_def.catButton);
    if (m_trigger) m_trigger->addEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
    if (m_clip) {
        m_clip->addEventListener(m_def.foundEvent, this, &RevealScene::onFound);
        if (m_def.hidesAgain) m_clip->addEventListener("kittyLost", this, &RevealScene::onLost);
    }
    // The other two starting states need no work here: their cat gets its listener, if it has one,
    // from onFound().
    if (m_cat && m_def.before == B::HiddenArmed) {
        m_cat->visible = false;
        arm(true);
    }
}

void RevealScene::arm(bool on) {
    if (!m_cat) return;
    if (on)
        m_cat->addEventListener(MouseEvent::CLICK, this, &RevealScene::onCat);
    else
        m_cat->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onCat);
}

void RevealScene::onTrigger(runtime::Event&) {
    if (!m_clip) return;
    switch (m_def.onTrigger) {
        case T::Released:
            m_trigger->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
            m_clip->gotoAndPlay(m_def.startFrame);
            break;
        case T::StaysArmed:
            m_clip->gotoAndPlay(m_def.startFrame);
            break;
        case T::OnlyOnFrame1:
            // A tap while the clip is on frame 5, say, does nothing; on frame 1 it jumps to
            // startFrame. The trigger keeps its listener either way.
            if (m_clip->currentFrame() == 1) m_clip->gotoAndPlay(m_def.startFrame);
            break;
        case T::Resume:
            m_clip->play();
            break;
    }
}

void RevealScene::onFound(runtime::Event&) {
    switch (m_def.onFound) {
        case F::Show:
            if (m_cat) m_cat->visible = true;
            break;
        case F::Arm:
            arm(true);
            break;
        case F::EndAfterDelay:
            // Used where there is no cat button to tap, as in Level14: the scene ends by itself
            // 600 ms after the found event.
            m_endDelay = after(600, [this] {
                if (m_trigger)
                    m_trigger->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
                if (m_clip) m_clip->removeEventListener(m_def.foundEvent, this, &RevealScene::onFound);
                m_endDelay.cancel();
                removeDispObj();
                changeLevel();
            });
            break;
    }
}

// Undoes onFound() and a Released trigger. In Level23 the first tap took the trigger's listener
// away, so without this the clip could not be started again once the cat had gone.
void RevealScene::onLost(runtime::Event&) {
    arm(false);
    if (m_trigger) m_trigger->addEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
}

void RevealScene::onCat(runtime::Event&) {
    end();
}

// Shared teardown after a tap on the cat. "kittyLost" is removed whatever hidesAgain says.
void RevealScene::end() {
    arm(false);
    if (m_trigger) m_trigger->removeEventListener(MouseEvent::CLICK, this, &RevealScene::onTrigger);
    if (m_clip) {
        m_clip->removeEventListener(m_def.foundEvent, this, &RevealScene::onFound);
        m_clip->removeEventListener("kittyLost", this, &RevealScene::onLost);
    }
    removeDispObj();
    changeLevel();
}

// Blinking eyes

const std::vector<BlinkDef>& BlinkScene::table() {
    // Level7 shows a frame picked from 2 to 5 for 500 ms, then rests on frame 1 for 1000 ms.
    static const std::vector<BlinkDef> defs = {
        {"Level7", "level7", "eyeBtn", false, 2, 5, 500, 1, 1000},
        {"Level25", "level", "kittyBtn", false, 20, 30, 700, 19, 1000},
        {"Level40", "level", "kittyBtn", true, 26, 32, 700, 26, 1000},
    };
    return defs;
}

BlinkScene::BlinkScene(const BlinkDef& def) : LevelScene(def.id), m_def(def) {}

// Called from init() and after each jump of the clip, so that m_button follows the current frame.
// It becomes null when the frame has no such child.
void BlinkScene::listenButton() {
    // The button may be a new instance on each frame of the clip.
    m_button = m_clip ? m_clip->getChildByName(m_def.button) : nullptr;
    if (m_button) m_button->addEventListener(MouseEvent::CLICK, this, &BlinkScene::onCat);
}

void BlinkScene::init() {
    m_clip = child<runtime::MovieClip>(m_def.clip);
    listenButton();
    if (m_button) m_button->visible = m_def.shownAtStart;
    // The scene begins with a closed period, so the first opening comes after closedMs.
    m_open = after(m_def.closedMs, [this] { open(); });
}

// open() and close() schedule each other, which keeps the cycle going until onCat() cancels it.
// One round of Level7 takes 500 + 1000 ms.
void BlinkScene::open() {
    int f = RandomNumber::randomNumWithin(m_def.openMin, m_def.openMax);
    if (m_clip) m_clip->gotoAndStop(f);
    listenButton();
    if (m_button) m_button->visible = true;
    m_close = after(m_def.openMs, [this] { close(); });
}

void BlinkScene::close() {
    // Hidden before the jump and again after it, because listenButton() may have fetched a
    // different instance in between.
    if (m_button) m_button->visible = false;
    if (m_clip) m_clip->gotoAndStop(m_def.closedFrame);
    listenButton();
    if (m_button) m_button->visible = false;
    m_open = after(m_def.closedMs, [this] { open(); });
}

void BlinkScene::onCat(runtime::Event& e) {
    // The listener is taken off the object that was tapped, which need not be the one m_button
    // holds now.
    if (auto* b = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
        b->removeEventListener(MouseEvent::CLICK, this, &BlinkScene::onCat);
    // Cancelling both spares finding out which is pending; one left running would go on driving
    // the clip after the level has changed.
    m_open.cancel();
    m_close.cancel();
    removeDispObj();
    changeLevel();
}

// Self-contained clips

ClipScene::ClipScene(const std::string& id, const std::string& clip) : LevelScene(id), m_clipName(clip) {}

void ClipScene::init() {
    m_clip = child(m_clipName);
    if (m_clip) m_clip->addEventListener("kittyFound", this, &ClipScene::onFound);
}

void ClipScene::onFound(runtime::Event&) {
    m_clip->removeEventListener("kittyFound", this, &ClipScene::onFound);
    removeDispObj();
    changeLevel();
}

// Each listed frame gets a script that looks the button up when the frame is reached, not here.
LoopingCatClip::LoopingCatClip(const std::string& symbol, const std::vector<int>& armedFrames)
    : MovieClip(symbol) {
    addFrameScript(1, [] {});
    for (int f : armedFrames) addFrameScript(f, [this] { arm(); });
}

void LoopingCatClip::arm() {
    if (auto* cat = getChildByName("kittyBtn"))
        cat->addEventListener(MouseEvent::CLICK, this, &LoopingCatClip::onCat);
}

// Tells the outcome as an event on the clip itself, under the name ClipScene listens for, and
// leaves ending the level to the listener.
void LoopingCatClip::onCat(runtime::Event&) {
    dispatchEvent("kittyFound");
}

// Tile code

Level2::Level2() : LevelScene("Level2") {
    // The reported number is one below currentLevel(): a value of 3 gives "level2".
    GameSingleton::getInstance().trackPage("level" +
                                           std::to_string(GameSingleton::getInstance().currentLevel() - 1));
}

// A missing tile counts as unsolved. The code is met when the tiles rest on frames 2, 3 and 1, in
// that order.
bool Level2::solved() const {
    for (int i = 0; i < 3; ++i)
        if (!m_tiles[i] || m_tiles[i]->currentFrame() != kSolution[i]) return false;
    return true;
}

void Level2::init() {
    for (int i = 0; i < 3; ++i) m_tiles[i] = child<runtime::MovieClip>("alpha" + std::to_string(i + 1));
    if (!m_tiles[0] || !m_tiles[1] || !m_tiles[2]) return;
    // Draws again if the tiles happen to land on 2, 3, 1. The code is otherwise checked only after
    // a tap, so such a start would show the answer without ending the level.
    do {
        for (auto* t : m_tiles) t->gotoAndStop(RandomNumber::randomNumWithin(1, 4));
    } while (solved());
    for (auto* t : m_tiles) t->addEventListener(MouseEvent::CLICK, this, &Level2::onTile);
}

void Level2::onTile(runtime::Event& e) {
    auto* tile = dynamic_cast<runtime::MovieClip*>(e.currentTarget());
    if (!tile) return;
    // Steps through frames 1 to 4 and wraps: 3 goes to 4, and 4 goes back to 1.
    tile->gotoAndStop(tile->currentFrame() >= 4 ? 1 : tile->currentFrame() + 1);
    if (!solved()) return;
    // Unhooked before the 600 ms pause, so that a further tap can neither turn a tile away from
    // the solution nor schedule a second ending.
    for (auto* t : m_tiles) t->removeEventListener(MouseEvent::CLICK, this, &Level2::onTile);
    after(600, [this] {
        removeDispObj();
        changeLevel();
    });
}

// Symbols the library does not hold are skipped, so a scene without its drawing is simply not
// bound.
void registerTrickScenes(runtime::Library& library) {
    bindTable<RevealScene>(library, RevealScene::table());
    bindTable<BlinkScene>(library, BlinkScene::table());
    if (library.symbol("Level6"))
        library.bindClass("Level6", [] { return runtime::make<ClipScene>("Level6", "level6"); });
    if (library.symbol("level_6_anim"))
        library.bindClass("level_6_anim", [] {
            return runtime::make<LoopingCatClip>("level_6_anim",
                                                 std::vector<int>{9, 28, 68, 85, 117, 138, 171, 204});
        });
    if (library.symbol("Level2")) library.bindClass("Level2", [] { return runtime::make<Level2>(); });
}

}  // namespace lurkpaw
