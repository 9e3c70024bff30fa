/*
 * Walks the player through a fixed chain of taps: the window starts the level clip, the clip's
 * activateMirror event arms the mirror, the mirror sends the clip to flipMirror, and the
 * kittyFound event arms the cat. A tap out of turn meets no listener of this class, so the steps
 * cannot be skipped.
 */
#include "game/levels/Level34.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
}

const SceneRow& Level34::row() {
    static const SceneRow r{
        .id = "Level34",
        .children = {{.path = "windowBtn"},
                     {.path = "mirrorBtn"},
                     {.path = "kittyBtn", .cat = true},
                     {.path = "level", .hears = {"activateMirror", "kittyFound"}}},
        // The mirror turns only in the sunbeam: before, it just rocks on its stand.
        .reactions = {.props = {{"mirrorBtn", Reaction::Kind::Wobble}}, .whileClip = "level"}};
    return r;
}

Level34::Level34() : LevelScene(row().id) {}

void Level34::init() {
    m_window = child("windowBtn");
    m_mirror = child("mirrorBtn");
    m_kitty = child("kittyBtn");
    m_level = child<runtime::MovieClip>("level");
    // All four clips are needed: with one missing nothing is hooked up, which is why the handlers
    // can use the pointers unchecked.
    if (!m_window || !m_mirror || !m_kitty || !m_level) return;
    m_window->addEventListener(MouseEvent::CLICK, this, &Level34::onWindow);
    m_level->addEventListener("activateMirror", this, &Level34::onActivateMirror);
    m_level->addEventListener("kittyFound", this, &Level34::onKittyFound);
}

void Level34::onWindow(runtime::Event&) {
    // One tap only: another would send the clip back to frame 2 and replay the sequence from
    // there.
    m_window->removeEventListener(MouseEvent::CLICK, this, &Level34::onWindow);
    m_level->gotoAndPlay(2);
}

// Only once the sunbeam is in: a tap on the mirror before that does nothing.
void Level34::onActivateMirror(runtime::Event&) {
    m_mirror->addEventListener(MouseEvent::CLICK, this, &Level34::onMirror);
}

void Level34::onMirror(runtime::Event&) {
    m_mirror->removeEventListener(MouseEvent::CLICK, this, &Level34::onMirror);
    m_level->gotoAndPlay("flipMirror");
}

void Level34::onKittyFound(runtime::Event&) {
    m_kitty->addEventListener(MouseEvent::CLICK, this, &Level34::onKitty);
}

// The window and mirror handlers removed themselves when they ran, so only the other three
// listeners are left to drop.
void Level34::onKitty(runtime::Event&) {
    m_level->removeEventListener("activateMirror", this, &Level34::onActivateMirror);
    m_level->removeEventListener("kittyFound", this, &Level34::onKittyFound);
    m_kitty->removeEventListener(MouseEvent::CLICK, this, &Level34::onKitty);
    m_window = m_mirror = m_kitty = nullptr;
    m_level = nullptr;
    found();
}

}  // namespace lurkpaw
