/*
 * Runs rest, animation and reveal from one table row. Frame 1 stops and arms the object; a tap on
 * it disarms it and plays on to the cat frame, where the cat's button is armed. A row without
 * catUntil stops there, while one with it plays on until that frame disarms the cat and returns to
 * frame 1.
 */
#include "game/levels/clips/ObjectCatClip.h"

namespace lurkpaw {

namespace {
using runtime::MouseEvent;
}  // namespace

const std::vector<ObjectCatClipDef>& ObjectCatClip::table() {
    static const std::vector<ObjectCatClipDef> defs = {
        {.id = "_2", .object = "ballBtn", .catFrame = 134},
        {.id = "_3", .object = "bookBtn", .catFrame = 46},
        {.id = "_4", .object = "carBtn", .catFrame = 76},
        {.id = "_5", .object = "acBtn", .catFrame = 22},
        {.id = "_7", .object = "lBtn", .catFrame = 63},
        {.id = "cuckooclock_level", .object = "watchBtn", .catFrame = 24, .catUntil = 61},
        {.id = "fireplace_cat_level", .object = "remoteBtn", .catFrame = 41},
        {.id = "fishflying_level", .object = "fBtn", .catFrame = 52},
        {.id = "phone_ring_lelvel", .object = "phoneBtn", .catFrame = 49},
    };
    return defs;
}

// m_def is a reference, so the row must outlive the clip; the rows of table() are static and do.
ObjectCatClip::ObjectCatClip(const ObjectCatClipDef& def) : MovieClip(def.id), m_def(def) {
    addFrameScript(1, &ObjectCatClip::frame1);
    addFrameScript(def.catFrame, &ObjectCatClip::catFrame);
    // In "cuckooclock_level" the cat can be tapped from frame 24 until frame 61 takes its handler
    // off.
    if (def.catUntil) addFrameScript(def.catUntil, &ObjectCatClip::catGone);
}

void ObjectCatClip::frame1() {
    stop();
    if (auto* o = child(m_def.object)) o->addEventListener(MouseEvent::CLICK, this, &ObjectCatClip::onObject);
}

// The object takes one tap per run: a tap while the animation plays does nothing.
void ObjectCatClip::onObject(runtime::Event&) {
    if (auto* o = getChildByName(m_def.object))
        o->removeEventListener(MouseEvent::CLICK, this, &ObjectCatClip::onObject);
    // Frame 1 would stop the clip and arm the object again, so the run starts at 2.
    gotoAndPlay(2);
}

void ObjectCatClip::catFrame() {
    if (auto* cat = child("kittyBtn")) cat->addEventListener(MouseEvent::CLICK, this, &ObjectCatClip::onCat);
    if (!m_def.catUntil) stop();
}

// The cat has hidden again: back to rest, where frame 1 arms the object for another run.
void ObjectCatClip::catGone() {
    if (auto* cat = getChildByName("kittyBtn"))
        cat->removeEventListener(MouseEvent::CLICK, this, &ObjectCatClip::onCat);
    gotoAndStop(1);
}

void ObjectCatClip::onCat(runtime::Event&) {
    dispatchEvent("kittyFound");
}

}  // namespace lurkpaw
