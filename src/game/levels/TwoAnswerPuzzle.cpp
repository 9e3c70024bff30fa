/*
 * Asks a question on frame 1 and branches: the wrong button plays frame 2, whose clip sends
 * "reset" to return to the question, and the right one plays frame 3, where the cat waits. Each
 * frame script stops the timeline and looks up the children its own frame needs.
 */
#include "game/levels/TwoAnswerPuzzle.h"

namespace lurkpaw {

using runtime::MouseEvent;
using Cat = CatPuzzleDef::Cat;

TwoAnswerPuzzle::TwoAnswerPuzzle(const CatPuzzleDef& def) : CatPuzzle(def) {
    addFrameScript(1, &TwoAnswerPuzzle::frame1);
    addFrameScript(2, &TwoAnswerPuzzle::frame2);
    addFrameScript(3, &TwoAnswerPuzzle::frame3);
}

void TwoAnswerPuzzle::frame1() {
    stop();
    m_false = child("falseBtn");
    m_true = child("trueBtn");
    listenToAnswers(true);
}

void TwoAnswerPuzzle::frame2() {
    stop();
    m_wrong = child("movFrame2");
    if (m_wrong) m_wrong->addEventListener("reset", this, &TwoAnswerPuzzle::onReset);
}

void TwoAnswerPuzzle::frame3() {
    stop();
    // With Cat::Clip the clip itself reports the tap as "catClicked"; otherwise the catBtn inside
    // it takes a plain click.
    m_cat = child(m_def.cat == Cat::Clip ? "movFrame3" : "movFrame3.catBtn");
    listenToCat(true);
}

void TwoAnswerPuzzle::listenToAnswers(bool on) {
    // Pairs each button with its handler, so adding and removing cannot drift apart.
    for (auto [button, handler] :
         {std::pair{m_false, &TwoAnswerPuzzle::onWrong}, std::pair{m_true, &TwoAnswerPuzzle::onRight}}) {
        if (!button) continue;
        if (on)
            button->addEventListener(MouseEvent::CLICK, this, handler);
        else
            button->removeEventListener(MouseEvent::CLICK, this, handler);
    }
    // Frame 1's answers go with the frame; the next question brings its own.
    if (!on) m_false = m_true = nullptr;
}

void TwoAnswerPuzzle::listenToCat(bool on) {
    if (!m_cat) return;
    // Chosen the same way for both directions, as removal has to name the type that was added.
    std::string type = m_def.cat == Cat::Clip ? "catClicked" : MouseEvent::CLICK;
    if (on)
        m_cat->addEventListener(type, this, &TwoAnswerPuzzle::onCat);
    else
        m_cat->removeEventListener(type, this, &TwoAnswerPuzzle::onCat);
}

// Neither answer counts while the wrong one plays, whatever the drawing keeps on frame 2.
void TwoAnswerPuzzle::onWrong(runtime::Event&) {
    listenToAnswers(false);
    gotoAndPlay(2);
}

void TwoAnswerPuzzle::onReset(runtime::Event&) {
    m_wrong->removeEventListener("reset", this, &TwoAnswerPuzzle::onReset);
    // Back on frame 1, frame1() looks up both buttons and arms them afresh.
    gotoAndStop(1);
}

void TwoAnswerPuzzle::onRight(runtime::Event&) {
    listenToAnswers(false);
    gotoAndPlay(3);
}

void TwoAnswerPuzzle::onCat(runtime::Event&) {
    listenToCat(false);
    found();
}

}  // namespace lurkpaw
