/*
 * Clears a piece off the cat, then waits for the cat's tap. frame1() halts the clip and arms both
 * children, onPiece() plays from frame 2 to the stop at lastFrame, and onCat() reaches found()
 * through the clip's own "catClicked" event.
 */
#include "game/levels/PiecePuzzle.h"

namespace lurkpaw {

using runtime::MouseEvent;

PiecePuzzle::PiecePuzzle(const CatPuzzleDef& def) : CatPuzzle(def) {
    addEventListener("catClicked", this, &PiecePuzzle::onCatClicked);
    addFrameScript(1, &PiecePuzzle::frame1);
    addFrameScript(def.lastFrame, [this] { stop(); });
}

void PiecePuzzle::frame1() {
    stop();
    m_piece = child("puzzlePiece");
    m_cat = child("catBtn");
    if (m_piece) m_piece->addEventListener(MouseEvent::CLICK, this, &PiecePuzzle::onPiece);
    if (m_cat) m_cat->addEventListener(MouseEvent::CLICK, this, &PiecePuzzle::onCat);
}

void PiecePuzzle::onPiece(runtime::Event&) {
    // A second tap would send the clip back to frame 2.
    m_piece->removeEventListener(MouseEvent::CLICK, this, &PiecePuzzle::onPiece);
    gotoAndPlay(2);
}

void PiecePuzzle::onCat(runtime::Event&) {
    m_cat->removeEventListener(MouseEvent::CLICK, this, &PiecePuzzle::onCat);
    dispatchEvent("catClicked");
}

void PiecePuzzle::onCatClicked(runtime::Event&) {
    removeEventListener("catClicked", this, &PiecePuzzle::onCatClicked);
    found();
}

}  // namespace lurkpaw
