/*
 * Turns the first tap into the scene's own "ropeCut" event, whose handler moves to frame 2 and
 * waits there for the cat clip to report its tap.
 */
#include "game/levels/RopePuzzle.h"

namespace lurkpaw {

using runtime::MouseEvent;

RopePuzzle::RopePuzzle(const CatPuzzleDef& def) : CatPuzzle(def) {
    addEventListener("ropeCut", this, &RopePuzzle::onRopeCut);
    addFrameScript(1, &RopePuzzle::frame1);
    addFrameScript(2, [this] { stop(); });
}

void RopePuzzle::frame1() {
    addEventListener(MouseEvent::CLICK, this, &RopePuzzle::onTap);
    stop();
}

// A tap on any part of the scene, the rope or not.
void RopePuzzle::onTap(runtime::Event&) {
    dispatchEvent("ropeCut");
    removeEventListener(MouseEvent::CLICK, this, &RopePuzzle::onTap);
}

void RopePuzzle::onRopeCut(runtime::Event&) {
    removeEventListener("ropeCut", this, &RopePuzzle::onRopeCut);
    gotoAndStop(2);
    // Looked up only after the jump, because frame 2 is what places this clip.
    m_cat = child("movie2");
    if (m_cat) m_cat->addEventListener("catClicked", this, &RopePuzzle::onCatClicked);
}

void RopePuzzle::onCatClicked(runtime::Event&) {
    m_cat->removeEventListener("catClicked", this, &RopePuzzle::onCatClicked);
    found();
}

}  // namespace lurkpaw
