/*
 * Plays the scenes in which the cat hides somewhere in a drawing shared by a whole family. The
 * table pairs each member with its family and the cat's place; binds() turns that into the clips
 * the scene must reach, and init() wires the listeners that place calls for. An ordinary spot
 * reports the cat through a callback, while the bottle and the third seller lead to a cat button
 * handled here. These ways all end in catFound(), which unhooks the scene before found().
 */
#include "game/levels/HidingSpotScene.h"

#include "game/core/InteractiveObject.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
using Cat = HidingSpotMember::Cat;
using Kind = Reaction::Kind;

// The order of spots matters: where the table is filled by family(), member n hides its cat in the
// n-th name, so swapping two names swaps two levels.
const HidingSpotFamily backyard{.drawing = "Backyard", .spots = {"bObj1", "bObj2", "bObj3", "bObj4"}};
// The bedside drawer, the wall cabinets and the bed are furniture, not spots: they answer a tap
// with a "not here" of their own.
const HidingSpotFamily bedMumbai{.drawing = "BedMumbai",
                                 .spots = {"toy", "desk", "door", "stick", "clock", "pants"},
                                 .reactions = {.props = {{"drawer", Kind::Rattle},
                                                         {"cabinet1", Kind::Rattle},
                                                         {"cabinet2", Kind::Rattle},
                                                         {"bed", Kind::Puff}}}};
const HidingSpotFamily bedroom{.drawing = "Bedroom",
                               .spots = {"bedObj1", "bedObj2", "bedObj3", "bedObj4", "bedObj5"}};
// The curtain and the painting (drawn as a spot named iObj) never hold the cat, but they are
// spots: they are released with the others.
const HidingSpotFamily bedroomMumbai{.drawing = "BedroomMumbai",
                                     .spots = {"lamps", "slippers", "wardrobe", "curtain", "iObj"},
                                     .reactions = {.props = {{"bed", Kind::Puff}}}};
// The bottle stays out of spots because it is handled separately, which shifts the numbers:
// Canteen2 hides the cat in cObj3. cObj6 is a spot that never holds it, as only the first four are
// used.
const HidingSpotFamily canteen{
    .drawing = "Canteen", .spots = {"cObj1", "cObj3", "cObj4", "cObj5", "cObj6"}, .bottle = "cObj2"};
const HidingSpotFamily chinese{.drawing = "Chinese1_",
                               .spots = {"cObj1", "cObj2", "cObj3", "cObj4", "cObj5"}};
const HidingSpotFamily dhobiGhat{.drawing = "DhobiGhat",
                                 .spots = {"dgObj1", "dgObj2", "dgObj3", "dgObj4", "dgObj5"},
                                 .stopsOnFrame1 = true};
const HidingSpotFamily dogNBed{.drawing = "DogNBed", .spots = {"obj1", "obj2", "obj3", "obj4"}};
// Here the level numbers do not follow the order of spots, so table() writes the members out one
// by one.
const HidingSpotFamily fishMarket{
    .drawing = "FishMarketLevel", .spots = {"aunty1", "aunty2", "crow", "basket"}, .hasAunty3 = true};
const HidingSpotFamily packerMovers{.drawing = "PackerMovers", .spots = {"pmObj1", "pmObj2"}};
const HidingSpotFamily restaurentKitchen{.drawing = "RestaurentKitchen",
                                         .spots = {"RkObj1", "RkObj2", "RkObj3", "RkObj4", "RkObj5"}};
const HidingSpotFamily roadSide{.drawing = "RoadSide", .spots = {"rsObj1", "rsObj2", "rsObj3", "rsObj4"}};
const HidingSpotFamily shoeShop{.drawing = "ShoeShop",
                                .spots = {"SsObj1", "SsObj2", "SsObj3", "SsObj4", "SsObj5", "SsObj6"}};
const HidingSpotFamily slideMumbai{.drawing = "SlideMumbai",
                                   .spots = {"pString", "seesaw", "car", "swing"},
                                   .reactions = {.props = {{"dressing.slide", Kind::Rattle}}}};
const HidingSpotFamily storeRoom{.drawing = "StoreRoom",
                                 .spots = {"SrObj1", "SrObj2", "SrObj3", "SrObj4", "SrObj5", "SrObj6"}};
const HidingSpotFamily yardMumbai{.drawing = "YardMumbai",
                                  .spots = {"bird", "cycle", "drain", "letterBox", "sewer"}};

// The cat shown on frame 2 of a clip that is not a spot (the bottle, the third fish seller).
const std::vector<Bind> kCatOnFrame2 = {
    {.path = "iObj", .frame = 2, .inside = {{.path = "catBtn", .to = -1, .cat = true}}}};

}  // namespace

const std::vector<Bind>& spotParts() {
    static const std::vector<Bind> parts = {
        {.path = "iObj", .frame = 2, .hears = {"animComplete"}},
        {.path = "iObj", .frame = 3, .inside = {{.path = "catBtn", .to = -1, .cat = true}}}};
    return parts;
}

// Members of a family can need different binds from the same drawing. Canteen5 gets the bottle
// with the cat's button inside; Canteen1 gets the same bottle bare, only to wobble. In the fish
// market the third seller is bound even when she has no cat, because init() must find her to hide
// her.
std::vector<Bind> HidingSpotMember::binds() const {
    std::vector<Bind> out;
    for (const char* spot : family->spots) out.push_back({.path = spot});
    for (const char* other : family->others) out.push_back({.path = other});
    if (cat == Cat::InBottle) out.push_back({.path = "cObj2", .inside = kCatOnFrame2});
    if (cat == Cat::WithAunty3) out.push_back({.path = "aunty3", .inside = kCatOnFrame2});
    if (cat == Cat::InSpot && family->hasAunty3) out.push_back({.path = "aunty3"});
    if (cat == Cat::InSpot && family->bottle) out.push_back({.path = family->bottle});
    return out;
}

// Scenes and the level registry keep references and pointers to these rows, so the vector is
// static and does not change once built.
const std::vector<HidingSpotMember>& HidingSpotScene::table() {
    static const std::vector<HidingSpotMember> members = [] {
        std::vector<HidingSpotMember> m;
        // Member n of a family whose n-th spot holds the cat.
        auto family = [&](const HidingSpotFamily& f, const char* prefix, int count) {
            // count may be less than the number of spots, as for bedroomMumbai with 3 of 5, but
            // never more: the index is not checked. With prefix "Bedroom", i = 2 gives Bedroom3
            // with the cat in bedObj3.
            for (int i = 0; i < count; ++i)
                m.push_back({.id = prefix + std::to_string(i + 1), .family = &f, .catSpot = f.spots[i]});
        };
        family(backyard, "Backyard", 4);
        family(bedMumbai, "BedMumbai", 6);
        family(bedroom, "Bedroom", 5);
        family(bedroomMumbai, "BedroomMumbai", 3);
        family(canteen, "Canteen", 4);
        m.push_back({.id = "Canteen5", .family = &canteen, .catSpot = nullptr, .cat = Cat::InBottle});
        family(chinese, "Chinese1_", 5);
        family(dhobiGhat, "DhobiGhat", 5);
        family(dogNBed, "DogNBed", 4);
        m.push_back({.id = "FishMarketLevel1", .family = &fishMarket, .catSpot = "basket"});
        m.push_back({.id = "FishMarketLevel2", .family = &fishMarket, .catSpot = "aunty1"});
        m.push_back({.id = "FishMarketLevel3", .family = &fishMarket, .catSpot = "aunty2"});
        m.push_back(
            {.id = "FishMarketLevel4", .family = &fishMarket, .catSpot = nullptr, .cat = Cat::WithAunty3});
        m.push_back({.id = "FishMarketLevel5", .family = &fishMarket, .catSpot = "crow"});
        family(packerMovers, "PackerMovers", 2);
        family(restaurentKitchen, "RestaurentKitchen", 5);
        family(roadSide, "RoadSide", 4);
        family(shoeShop, "ShoeShop", 6);
        family(slideMumbai, "SlideMumbai", 4);
        family(storeRoom, "StoreRoom", 6);
        family(yardMumbai, "YardMumbai", 5);
        return m;
    }();
    return members;
}

// The base class gets the name of the drawing, which the whole family shares; the member's own id
// is set as the class name afterwards. Canteen3 is thus built on the drawing Canteen but goes by
// its own id.
HidingSpotScene::HidingSpotScene(const HidingSpotMember& member)
    : LevelScene(member.family->drawing), m_member(member) {
    setClassName(member.id);
}

void HidingSpotScene::init() {
    const HidingSpotFamily& f = *m_member.family;
    if (f.stopsOnFrame1) gotoAndStop(1);
    for (const char* name : f.spots)
        if (auto* spot = child<InteractiveObject>(name)) m_spots.push_back(spot);
    switch (m_member.cat) {
        case Cat::InSpot:
            // catSpot is null in the other two cases, so it may be compared only here. A name that
            // matches no spot would leave a scene that cannot be finished.
            for (auto* spot : m_spots)
                if (spot->name == m_member.catSpot) {
                    spot->showCat = true;
                    spot->catFoundCallBack = [this] { catFound(); };
                }
            if (f.hasAunty3)
                if (auto* aunty3 = child("aunty3")) aunty3->visible = false;
            // The canteen's bottle looks like the one that hides the cat in Canteen5: here it
            // only wobbles, so a tap on it is not lost on nothing.
            if (f.bottle) {
                m_bottle = child<runtime::MovieClip>(f.bottle);
                if (m_bottle)
                    m_bottle->addEventListener(runtime::MouseEvent::CLICK, this,
                                               &HidingSpotScene::handleEmptyBottle);
            }
            break;
        case Cat::InBottle:
            m_special = child<runtime::MovieClip>("cObj2");
            if (m_special)
                m_special->addEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleBottle);
            break;
        case Cat::WithAunty3:
            m_special = child<runtime::MovieClip>("aunty3");
            if (m_special) {
                // She starts on the frame with the cat, so no tap on her is needed first. The jump
                // must come before the lookup, since iObj with its button is bound on frame 2.
                m_special->gotoAndStop(2);
                m_specialCat = m_special->child("iObj.catBtn");
                if (m_specialCat)
                    m_specialCat->addEventListener(runtime::MouseEvent::CLICK, this,
                                                   &HidingSpotScene::handleCatBtn);
            }
            break;
    }
}

void HidingSpotScene::handleEmptyBottle(runtime::Event&) {
    // A bottle at rest on frame 1 starts to wobble; a tap while it is on any other frame is
    // ignored.
    if (m_bottle->currentFrame() == 1) m_bottle->gotoAndPlay("nothere");
}

// The bottle opens once; the cat stays on show until it is tapped.
void HidingSpotScene::handleBottle(runtime::Event&) {
    m_special->gotoAndStop(2);
    m_specialCat = m_special->child("iObj.catBtn");
    if (m_specialCat)
        m_specialCat->addEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleCatBtn);
    // With this listener gone, a later tap on the bottle cannot open it and look up the cat again.
    m_special->removeEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleBottle);
}

void HidingSpotScene::handleCatBtn(runtime::Event&) {
    // removeListeners() does not cover the cat's button, so it is unhooked here, before the
    // pointer is dropped.
    if (m_specialCat)
        m_specialCat->removeEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleCatBtn);
    m_specialCat = nullptr;
    catFound();
}

// Release, clear, meow and the next level. Nothing of the scene may be touched afterwards.
void HidingSpotScene::catFound() {
    // The listeners go first because removeListeners() works through the pointers that the next
    // lines clear.
    removeListeners();
    m_spots.clear();
    m_special = nullptr;
    m_bottle = nullptr;
    found();
}

void HidingSpotScene::removeListeners() {
    for (auto* spot : m_spots) spot->removeListeners();
    // The third seller never had this listener, and an opened bottle has already lost it, so the
    // call relies on such a removal doing no harm.
    if (m_special)
        m_special->removeEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleBottle);
    if (m_bottle)
        m_bottle->removeEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleEmptyBottle);
}

}  // namespace lurkpaw
