/*
 * Plays a scene with two dogs, a car and a cat. Tapping a dog sets its flag, the car answers a tap
 * only when both flags are set, and a tap on the cat ends the level. The order of the dogs does
 * not matter, and listen() adds and removes the four listeners as one set.
 */
#include "game/levels/RoadSideParking.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
}

const SceneRow& RoadSideParking::row() {
    static const SceneRow r{
        .id = "RoadSideParking",
        .children = {{.path = "dog_1"}, {.path = "dog_2"}, {.path = "car"}, {.path = "kitty", .cat = true}}};
    return r;
}

RoadSideParking::RoadSideParking() : LevelScene(row().id) {}

void RoadSideParking::init() {
    m_dog1 = child<runtime::MovieClip>("dog_1");
    m_dog2 = child<runtime::MovieClip>("dog_2");
    m_car = child<runtime::MovieClip>("car");
    m_kitty = child("kitty");
    // All four or nothing: listen() and the handlers use these pointers without checking them.
    if (!m_dog1 || !m_dog2 || !m_car || !m_kitty) return;
    listen(true);
}

// The cat is listened to from the start: the parked car covers it until it drives off.
void RoadSideParking::listen(bool on) {
    if (on) {
        m_dog1->addEventListener(MouseEvent::CLICK, this, &RoadSideParking::onDog);
        m_dog2->addEventListener(MouseEvent::CLICK, this, &RoadSideParking::onDog);
        m_car->addEventListener(MouseEvent::CLICK, this, &RoadSideParking::onCar);
        m_kitty->addEventListener(MouseEvent::CLICK, this, &RoadSideParking::onKitty);
    } else {
        m_dog1->removeEventListener(MouseEvent::CLICK, this, &RoadSideParking::onDog);
        m_dog2->removeEventListener(MouseEvent::CLICK, this, &RoadSideParking::onDog);
        m_car->removeEventListener(MouseEvent::CLICK, this, &RoadSideParking::onCar);
        m_kitty->removeEventListener(MouseEvent::CLICK, this, &RoadSideParking::onKitty);
    }
}

void RoadSideParking::onDog(runtime::Event& e) {
    // Both dogs share this handler, so the listening object tells which flag to set.
    auto* dog = e.currentTarget() == m_dog1 ? m_dog1 : m_dog2;
    (dog == m_dog1 ? dog1 : dog2) = true;
    dog->gotoAndStop(2);  // the frame already shown changes nothing: it trots off once
}

void RoadSideParking::onCar(runtime::Event&) {
    // A tap that comes too early does nothing and is not remembered; the car has to be tapped
    // again.
    if (dog1 && dog2) m_car->gotoAndStop(3);
}

void RoadSideParking::onKitty(runtime::Event&) {
    // Must precede the clearing of the pointers, which listen() still follows.
    listen(false);
    m_dog1 = m_dog2 = m_car = nullptr;
    m_kitty = nullptr;
    found();
}

}  // namespace lurkpaw
