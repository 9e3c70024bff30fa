#pragma once

#include <string>
#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

class InteractiveObject;

// A family of scenes that share one drawing of hiding spots.
struct HidingSpotFamily {
    const char* drawing;
    std::vector<const char*> spots;        // instance names, in release order
    bool stopsOnFrame1 = false;            // the drawing has more frames; only frame 1 is ever seen
    bool hasAunty3 = false;                // the third fish seller: hidden unless she has the cat
    const char* bottle = nullptr;          // a clip that wobbles "nothere" when it does not hold the cat
    std::vector<const char*> others = {};  // named clips of the drawing that the scene never addresses
    Reactions reactions = {};              // props that are no spots but answer a tap with a "not here"
};

// Where a member hides its cat: in a spot, or outside the spots.
struct HidingSpotMember {
    enum class Cat { InSpot, InBottle, WithAunty3 };
    std::string id;
    const HidingSpotFamily* family;
    const char* catSpot;  // InSpot only
    Cat cat = Cat::InSpot;

    std::vector<Bind> binds() const;
};

// What a drawn hiding spot (a symbol made as an InteractiveObject) holds for the spot's own
// code: the empty animation on frame 2, which says when it is done, and on frame 3 the cat's
// button, bound once and kept for the whole cat animation.
const std::vector<Bind>& spotParts();

// One scene class serves every member: the member only decides where the cat is.
class HidingSpotScene : public LevelScene {
public:
    explicit HidingSpotScene(const HidingSpotMember& member);
    // Every member of every family.
    static const std::vector<HidingSpotMember>& table();

private:
    void init() override;
    void catFound();
    void handleBottle(runtime::Event&);
    void handleEmptyBottle(runtime::Event&);
    void handleCatBtn(runtime::Event&);
    void removeListeners();

    const HidingSpotMember& m_member;
    std::vector<InteractiveObject*> m_spots;
    runtime::MovieClip* m_special = nullptr;  // the bottle or the third seller, when the cat is there
    runtime::DisplayObject* m_specialCat = nullptr;
    runtime::MovieClip* m_bottle = nullptr;  // the bottle of a member whose cat is elsewhere
};

}  // namespace lurkpaw
