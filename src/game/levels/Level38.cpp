#include "game/levels/Level38.h"

#include "game/core/RandomNumber.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
// The frame of the faces clip that shows the cat; showFace() also uses it to choose which event to
// send.
constexpr int kCatFace = 1;
}  // namespace

const SceneRow& Level38::row() {
    // The faces are listened to once: the same clip on every frame of the roll.
    static const SceneRow r{
        .id = "Level38",
        .children = {{.path = "diceBtn"},
                     {.path = "dice",
                      .hears = {"diceAnimStart", "animStop"},
                      .inside = {{.path = "dice", .to = -1, .hears = {"kittyFound", "noKitty"}}}}},
        // The die rolls from its button; tapped itself, before its first roll, it only rocks.
        .reactions = {.props = {{"dice.dieBody", Reaction::Kind::Wobble, {"dice.dice"}}},
                      .whileClip = "dice"}};
    return r;
}

Level38::Level38() : LevelScene(row().id) {}

void Level38::init() {
    m_diceBtn = child("diceBtn");
    m_dice = child<runtime::MovieClip>("dice");
    if (!m_diceBtn || !m_dice) return;
    m_diceBtn->addEventListener(MouseEvent::CLICK, this, &Level38::onDiceBtn);
    m_dice->addEventListener("diceAnimStart", this, &Level38::onAnimStart);
    m_dice->addEventListener("animStop", this, &Level38::onAnimStop);
}

void Level38::onDiceBtn(runtime::Event&) {
    m_dice->gotoAndPlay(2);
}

// No second roll while this one rolls.
void Level38::onAnimStart(runtime::Event&) {
    m_diceBtn->removeEventListener(MouseEvent::CLICK, this, &Level38::onDiceBtn);
}

void Level38::onAnimStop(runtime::Event&) {
    // Counted before the face is chosen, so the sixth roll sees 6 and gets the cat. Rolls one to
    // five draw from 1 to 6 and may find it sooner.
    ++count;
    m_faces = m_dice->child<runtime::MovieClip>("dice");
    if (!m_faces) return;
    // Has to come before showFace(), which may dispatch the face's event at once.
    listenFaces(true);
    showFace(count >= 6 ? kCatFace : RandomNumber::randomNumWithin(1, 6));
}

// Every roll ends with the face's event, also when it lands on the face already shown (a goto to
// the shown frame would change nothing and say nothing).
void Level38::showFace(int face) {
    // If face 4 is showing and 4 is drawn, "noKitty" is sent from here; without it the button
    // would stay locked.
    if (m_faces->currentFrame() == face)
        m_faces->dispatchEvent(face == kCatFace ? "kittyFound" : "noKitty");
    else
        m_faces->gotoAndPlay(face);
}

void Level38::onNoKitty(runtime::Event&) {
    m_diceBtn->addEventListener(MouseEvent::CLICK, this, &Level38::onDiceBtn);
}

void Level38::onKittyFound(runtime::Event&) {
    after(2000, [this] {
        listenFaces(false);
        m_dice->removeEventListener("diceAnimStart", this, &Level38::onAnimStart);
        m_dice->removeEventListener("animStop", this, &Level38::onAnimStop);
        m_diceBtn = nullptr;
        m_dice = m_faces = nullptr;
        found();
    });
}

void Level38::listenFaces(bool on) {
    if (!m_faces) return;
    if (on) {
        m_faces->addEventListener("kittyFound", this, &Level38::onKittyFound);
        m_faces->addEventListener("noKitty", this, &Level38::onNoKitty);
    } else {
        m_faces->removeEventListener("kittyFound", this, &Level38::onKittyFound);
        m_faces->removeEventListener("noKitty", this, &Level38::onNoKitty);
    }
}

}  // namespace lurkpaw
