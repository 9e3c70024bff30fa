/*
 * Takes the crow through two kinds of tap. Frame 1 attaches the first handler, which plays the
 * clip from frame 2; frame 72 stops and attaches the second, which jumps to "crowFly". Frame 150
 * stops the clip. Each handler detaches itself when it runs.
 */
#include "game/levels/clips/Market_crowPickingfish.h"

namespace lurkpaw {

const SceneRow& Market_crowPickingfish::row() {
    static const SceneRow r{.id = "Market_crowPickingfish",
                            .children = {{.path = "crowBtn"}, {.path = "crowBtn", .frame = 72}}};
    return r;
}

Market_crowPickingfish::Market_crowPickingfish() : MovieClip(row().id) {
    addFrameScript(1, &Market_crowPickingfish::frame1);
    addFrameScript(72, &Market_crowPickingfish::frame72);
    addFrameScript(150, [this] { stop(); });
}

void Market_crowPickingfish::frame1() {
    if (auto* crow = getChildByName("crowBtn"))
        crow->addEventListener(runtime::MouseEvent::CLICK, this,
                               &Market_crowPickingfish::handleCrowFirstClick);
}

void Market_crowPickingfish::frame72() {
    // Playback waits here for a tap on the crow: nothing else in this class moves the clip on.
    stop();
    if (auto* crow = getChildByName("crowBtn"))
        crow->addEventListener(runtime::MouseEvent::CLICK, this, &Market_crowPickingfish::handleCrowClick);
}

void Market_crowPickingfish::handleCrowFirstClick(runtime::Event& e) {
    if (auto* crow = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
        crow->removeEventListener(runtime::MouseEvent::CLICK, this,
                                  &Market_crowPickingfish::handleCrowFirstClick);
    // Frame 2 and not 1, since entering frame 1 would attach the handler just removed.
    gotoAndPlay(2);
}

// With both handlers attached one tap runs both, in order: the later jump wins.
void Market_crowPickingfish::handleCrowClick(runtime::Event& e) {
    if (auto* crow = dynamic_cast<runtime::EventDispatcher*>(e.currentTarget()))
        crow->removeEventListener(runtime::MouseEvent::CLICK, this, &Market_crowPickingfish::handleCrowClick);
    gotoAndPlay("crowFly");
}

}  // namespace lurkpaw
