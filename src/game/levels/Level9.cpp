#include "game/levels/Level9.h"

#include "game/core/RandomNumber.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
constexpr int kShut = 29;   // the intro stops here, the door shut
constexpr int kOpens = 30;  // the door opens from here and stops open on 35, "movieClipStop"
constexpr int kShutMinMs = 100;
constexpr int kShutMaxMs = 500;
}  // namespace

const SceneRow& Level9::row() {
    static const SceneRow r{
        .id = "Level9",
        // The cat is bound once: the same button whether the door is shut or open.
        .children = {{.path = "ringBtn"},
                     {.path = "level9",
                      .hears = {"movieClipStop"},
                      .inside = {{.path = "kittyBtn", .to = -1, .cat = true}}}},
        // Knocking is no ring: the shut door only rattles (the intro has shut it
        // on frame 29).
        .reactions = {.props = {{"level9.door", Reaction::Kind::Rattle}, {"doormat", Reaction::Kind::Rattle}},
                      .whileClip = "level9",
                      .idleFrame = 29}};
    return r;
}

Level9::Level9() : LevelScene(row().id) {}

void Level9::init() {
    m_ring = child("ringBtn");
    m_door = child<runtime::MovieClip>("level9");
    m_cat = child("level9.kittyBtn");
    if (!m_ring || !m_door || !m_cat) return;
    m_cat->visible = false;
    m_door->addEventListener("movieClipStop", this, &Level9::onOpen);
    m_ring->addEventListener(MouseEvent::CLICK, this, &Level9::onRing);
}

void Level9::onRing(runtime::Event&) {
    m_door->gotoAndPlay(kOpens);
}

void Level9::onOpen(runtime::Event&) {
    m_cat->visible = true;
    // Drops the handles of timers that are done, so the list does not grow with every ring.
    std::erase_if(m_closing, [](const runtime::TimerHandle& t) { return !t.pending(); });
    m_closing.push_back(after(RandomNumber::randomNumWithin(kShutMinMs, kShutMaxMs), [this] { shut(); }));
    m_cat->addEventListener(MouseEvent::CLICK, this, &Level9::onCat);
}

void Level9::shut() {
    m_cat->visible = false;
    // Back on frame 29, the frame before kOpens, so the next ring plays the opening from its
    // start.
    m_door->gotoAndStop(kShut);
}

void Level9::onCat(runtime::Event&) {
    m_door->removeEventListener("movieClipStop", this, &Level9::onOpen);
    m_ring->removeEventListener(MouseEvent::CLICK, this, &Level9::onRing);
    m_cat->removeEventListener(MouseEvent::CLICK, this, &Level9::onCat);
    for (auto& t : m_closing) t.cancel();
    found();
}

}  // namespace lurkpaw
