/*
 * Switches a clip among its place frames on a timer until its cat says "kittyFound". init() either
 * starts the cycle or leaves that to onStart(), change() books its own successor, and onFound()
 * ends the chain.
 */
#include "game/levels/PlaceCyclingScene.h"

#include "game/core/RandomNumber.h"

namespace lurkpaw {

const std::vector<PlaceCyclingDef>& PlaceCyclingScene::table() {
    static const std::vector<PlaceCyclingDef> defs = {
        {.id = "Level37", .frameMin = 1, .frameMax = 6, .everyMs = 900},
        {.id = "Level30", .startEvent = "activateKitty", .frameMin = 39, .frameMax = 45, .everyMs = 1100},
    };
    return defs;
}

PlaceCyclingScene::PlaceCyclingScene(const PlaceCyclingDef& def) : LevelScene(def.id), m_def(def) {}

void PlaceCyclingScene::init() {
    m_clip = child<runtime::MovieClip>(m_def.clip);
    if (!m_clip) return;
    // Level37 has no start event, so its first switch comes after 900 ms; Level30 does nothing
    // until "activateKitty".
    if (*m_def.startEvent) {
        m_clip->addEventListener(m_def.startEvent, this, &PlaceCyclingScene::onStart);
        return;
    }
    listenCat();
    m_change = after(m_def.everyMs, [this] { change(); });
}

void PlaceCyclingScene::onStart(runtime::Event&) {
    listenCat();
    change();
}

// The cat is one and the same child on every place frame, so one listener holds.
void PlaceCyclingScene::listenCat() {
    m_cat = m_clip->child(m_def.cat);
    if (m_cat) m_cat->addEventListener("kittyFound", this, &PlaceCyclingScene::onFound);
}

void PlaceCyclingScene::change() {
    // Nothing rules out the frame already showing, so a cat may stay put for two turns, 1800 ms in
    // Level37.
    m_clip->gotoAndStop(RandomNumber::randomNumWithin(m_def.frameMin, m_def.frameMax));
    m_change = after(m_def.everyMs, [this] { change(); });
}

void PlaceCyclingScene::onFound(runtime::Event&) {
    if (*m_def.startEvent) m_clip->removeEventListener(m_def.startEvent, this, &PlaceCyclingScene::onStart);
    m_cat->removeEventListener("kittyFound", this, &PlaceCyclingScene::onFound);
    // The pending switch would otherwise still move the clip after the find, and book another.
    m_change.cancel();
    found();
}

}  // namespace lurkpaw
