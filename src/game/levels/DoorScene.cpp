/*
 * Puts the cat behind one numbered container and opens containers as they are tapped. init draws
 * the number and listens to the containers that take taps; onContainer reads a tapped one's number
 * from its name and compares it with the draw. A wrong one shows frame 2 and the scene goes on.
 * The right one shows the cat, stops the remaining containers from answering and starts the delay
 * after which end() reports the find.
 */
#include "game/levels/DoorScene.h"

#include <charconv>
#include <string>

#include "game/core/RandomNumber.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;

// The number in a container's name: the text after its last "_" ("mirror_3" is 3), 0 if none.
int numberOf(const std::string& name) {
    auto us = name.rfind('_');
    if (us == std::string::npos) return 0;
    int n = 0;
    // from_chars does not throw and leaves n at 0 when no digits follow the "_".
    std::from_chars(name.data() + us + 1, name.data() + name.size(), n);
    return n;
}
}  // namespace

const std::vector<DoorDef>& DoorScene::table() {
    // In Level59 doors 6 and 7 open but are always empty, since the draw stops at 5.
    static const std::vector<DoorDef> defs = {
        {.id = "Level50", .prefix = "mirror_", .placed = 5, .taking = 5, .drawnUpTo = 5, .breakOthers = true},
        // The boarded-up hut takes no taps as a door; its boards rattle.
        {.id = "Level59",
         .placed = 8,
         .taking = 7,
         .drawnUpTo = 5,
         .reactions = {.props = {{"boards", Reaction::Kind::Rattle, {"d_8"}}}}},
        {.id = "Level63", .placed = 6, .taking = 6, .drawnUpTo = 0, .catFrame = 2},
        {.id = "Level64", .placed = 4, .taking = 4, .drawnUpTo = 4},
        {.id = "Level65", .placed = 5, .taking = 5, .drawnUpTo = 5},
    };
    return defs;
}

DoorScene::DoorScene(const DoorDef& def) : LevelScene(def.id), m_def(def) {}

void DoorScene::init() {
    m_drawn = m_def.drawnUpTo ? RandomNumber::randomNumWithin(1, m_def.drawnUpTo) : 1;
    m_tapped.assign(m_def.taking, false);
    for (int i = 1; i <= m_def.taking; ++i) {
        auto* c = child<runtime::MovieClip>(m_def.prefix + std::to_string(i));
        // A missing container is stored as null too, so that index i - 1 keeps meaning container
        // i.
        m_containers.push_back(c);
        if (c) c->addEventListener(MouseEvent::CLICK, this, &DoorScene::onContainer);
    }
}

void DoorScene::onContainer(runtime::Event& e) {
    auto* tapped = dynamic_cast<runtime::MovieClip*>(e.currentTarget());
    if (!tapped) return;
    // Each container takes one tap.
    tapped->removeEventListener(MouseEvent::CLICK, this, &DoorScene::onContainer);
    int n = numberOf(tapped->name);
    if (n != m_drawn) {
        // The range check keeps a name without a usable number, read as 0, from indexing before
        // the start of m_tapped.
        if (n >= 1 && n <= m_def.taking) m_tapped[n - 1] = true;
        tapped->gotoAndStop(2);
        return;
    }
    tapped->gotoAndStop(m_def.catFrame);
    for (int i = 1; i <= m_def.taking; ++i) {
        auto* c = m_containers[i - 1];
        // In Level50 with the cat in 3 and mirror 1 already tapped, 1 and 3 are skipped, while 2,
        // 4 and 5 break and lose their listeners. No further tap can then change the scene or
        // restart the delay.
        if (i == m_drawn || m_tapped[i - 1] || !c) continue;
        if (m_def.breakOthers) c->gotoAndStop(2);
        c->removeEventListener(MouseEvent::CLICK, this, &DoorScene::onContainer);
    }
    m_endDelay = after(kEndDelayMs, [this] { end(); });
}

void DoorScene::end() {
    m_containers.clear();
    m_endDelay.cancel();
    found();
}

}  // namespace lurkpaw
