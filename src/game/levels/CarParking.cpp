/*
 * Draws a number from 1 to 5 and uses it twice: as the frame the kitty clip shows and as the
 * number of the car that will drive off for good. A tapped car asks carMove which kind it is. The
 * cat's car stays on frame 3, while another plays its move on frame 2 and goes back to frame 1 on
 * "animComplete". The level ends on a tap on the kitty, not on the car.
 */
#include "game/levels/CarParking.h"

#include "game/core/RandomNumber.h"

namespace lurkpaw {

namespace {
// A car without the cat plays its move on frame 2 and is parked again when the move says so.
const std::vector<Bind> kCarMove = {{.path = "car", .frame = 2, .hears = {"animComplete"}}};
}  // namespace

const SceneRow& CarParking::row() {
    static const SceneRow r{.id = "CarParking",
                            .children = {{.path = "kitty", .cat = true},
                                         {.path = "cp_1", .inside = kCarMove},
                                         {.path = "cp_2", .inside = kCarMove},
                                         {.path = "cp_3", .inside = kCarMove},
                                         {.path = "cp_4", .inside = kCarMove},
                                         {.path = "cp_5", .inside = kCarMove}}};
    return r;
}

CarParking::CarParking() : LevelScene(row().id) {}

// A car that was never registered counts as one without the cat.
bool CarParking::carMove(const runtime::DisplayObject* car) const {
    auto it = m_carMove.find(car);
    return it != m_carMove.end() && it->second;
}

void CarParking::init() {
    ranNum = RandomNumber::randomNumWithin(1, 5);
    m_kitty = child<runtime::MovieClip>("kitty");
    if (m_kitty) {
        // With ranNum 3 the kitty stands on its frame 3, and addEvents marks cp_3 alone as true.
        m_kitty->gotoAndStop(ranNum);
        m_kitty->addEventListener(runtime::MouseEvent::CLICK, this, &CarParking::handleKitty);
    }
    addEvents();
}

// Needs ranNum already drawn, as the comparison here settles each car's answer for the whole
// visit. A car absent from the drawing gets no entry and no listener.
void CarParking::addEvents() {
    for (int i = 1; i <= 5; ++i) {
        auto* car = child("cp_" + std::to_string(i));
        if (!car) continue;
        m_carMove[car] = i == ranNum;
        car->addEventListener(runtime::MouseEvent::CLICK, this, &CarParking::handleCarClick);
    }
}

void CarParking::handleCarClick(runtime::Event& e) {
    auto* car = dynamic_cast<runtime::MovieClip*>(e.currentTarget());
    if (!car) return;
    if (carMove(car)) {
        car->gotoAndStop(3);  // moved away for good
        return;
    }
    car->gotoAndStop(2);
    // The inner "car" is placed by frame 2, so it can be looked up only after the jump.
    if (auto* move = car->getChildByName("car"))
        move->addEventListener("animComplete", this, &CarParking::handleAnimComplete);
}

void CarParking::handleAnimComplete(runtime::Event& e) {
    // The event comes from the inner move clip, so its parent is the cp_ container that has to
    // return to frame 1.
    auto* move = dynamic_cast<runtime::DisplayObject*>(e.target());
    if (auto* car = move ? dynamic_cast<runtime::MovieClip*>(move->parent()) : nullptr) car->gotoAndStop(1);
}

void CarParking::handleKitty(runtime::Event&) {
    // Must come before m_kitty is cleared, since removeListeners reaches the kitty through that
    // pointer. The cars are found by name there, so it does not depend on m_carMove.
    removeListeners();
    m_kitty = nullptr;
    m_carMove.clear();
    found();
}

void CarParking::removeListeners() {
    if (m_kitty) m_kitty->removeEventListener(runtime::MouseEvent::CLICK, this, &CarParking::handleKitty);
    for (int i = 1; i <= 5; ++i)
        if (auto* car = getChildByName("cp_" + std::to_string(i)))
            car->removeEventListener(runtime::MouseEvent::CLICK, this, &CarParking::handleCarClick);
}

}  // namespace lurkpaw
