#include "game/levels/HidingSpotScene.h"

#include "game/core/InteractiveObject.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {
using Cat = HidingSpotMember::Cat;

const HidingSpotFamily backyard{"Backyard", {"bObj1", "bObj2", "bObj3", "bObj4"}};
const HidingSpotFamily bedMumbai{"BedMumbai", {"toy", "desk", "door", "stick", "clock", "pants"}};
const HidingSpotFamily bedroom{"Bedroom", {"bedObj1", "bedObj2", "bedObj3", "bedObj4", "bedObj5"}};
const HidingSpotFamily bedroomMumbai{"BedroomMumbai", {"lamps", "slippers", "wardrobe"}};
const HidingSpotFamily canteen{"Canteen", {"cObj1", "cObj3", "cObj4", "cObj5", "cObj6"}};
const HidingSpotFamily chinese{"Chinese1_", {"cObj1", "cObj2", "cObj3", "cObj4", "cObj5"}};
const HidingSpotFamily dhobiGhat{"DhobiGhat", {"dgObj1", "dgObj2", "dgObj3", "dgObj4", "dgObj5"}, true};
const HidingSpotFamily dogNBed{"DogNBed", {"obj1", "obj2", "obj3", "obj4"}};
const HidingSpotFamily fishMarket{"FishMarketLevel", {"aunty1", "aunty2", "crow", "basket"}, false, true};
const HidingSpotFamily packerMovers{"PackerMovers", {"pmObj1", "pmObj2"}};
const HidingSpotFamily restaurentKitchen{"RestaurentKitchen",
                                         {"RkObj1", "RkObj2", "RkObj3", "RkObj4", "RkObj5"}};
const HidingSpotFamily roadSide{"RoadSide", {"rsObj1", "rsObj2", "rsObj3", "rsObj4"}};
const HidingSpotFamily shoeShop{"ShoeShop", {"SsObj1", "SsObj2", "SsObj3", "SsObj4", "SsObj5", "SsObj6"}};
const HidingSpotFamily slideMumbai{"SlideMumbai", {"pString", "seesaw", "car", "swing"}};
const HidingSpotFamily storeRoom{"StoreRoom", {"SrObj1", "SrObj2", "SrObj3", "SrObj4", "SrObj5", "SrObj6"}};
const HidingSpotFamily yardMumbai{"YardMumbai", {"bird", "cycle", "drain", "letterBox", "sewer"}};

}  // namespace

const std::vector<HidingSpotMember>& hidingSpotMembers() {
    static const std::vector<HidingSpotMember> members = [] {
        std::vector<HidingSpotMember> m;
        // Member n of a family whose n-th spot holds the cat.
        auto family = [&](const HidingSpotFamily& f, const char* prefix, int count) {
            for (int i = 0; i < count; ++i) m.push_back({prefix + std::to_string(i + 1), &f, f.spots[i]});
        };
        family(backyard, "Backyard", 4);
        family(bedMumbai, "BedMumbai", 6);
        family(bedroom, "Bedroom", 5);
        family(bedroomMumbai, "BedroomMumbai", 3);
        family(canteen, "Canteen", 4);
        m.push_back({"Canteen5", &canteen, nullptr, Cat::InBottle});
        family(chinese, "Chinese1_", 5);
        family(dhobiGhat, "DhobiGhat", 5);
        family(dogNBed, "DogNBed", 4);
        m.push_back({"FishMarketLevel1", &fishMarket, "basket"});
        m.push_back({"FishMarketLevel2", &fishMarket, "aunty1"});
        m.push_back({"FishMarketLevel3", &fishMarket, "aunty2"});
        m.push_back({"FishMarketLevel4", &fishMarket, nullptr, Cat::WithAunty3});
        m.push_back({"FishMarketLevel5", &fishMarket, "crow"});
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

void HidingSpotScene::registerMembers(runtime::Library& library) {
    for (auto& m : hidingSpotMembers()) {
        if (!library.symbol(m.family->symbol)) continue;  // that family is not drawn yet
        const HidingSpotMember* member = &m;
        library.bindClass(m.id, [member] { return runtime::make<HidingSpotScene>(*member); });
    }
}

HidingSpotScene::HidingSpotScene(const HidingSpotMember& member)
    : LevelScene(member.family->symbol), m_member(member) {
    setClassName(member.id);
}

void HidingSpotScene::init() {
    const HidingSpotFamily& f = *m_member.family;
    if (f.stopsOnFrame1) gotoAndStop(1);
    for (const char* name : f.spots)
        if (auto* spot = child<InteractiveObject>(name)) m_spots.push_back(spot);
    switch (m_member.cat) {
        case Cat::InSpot:
            for (auto* spot : m_spots)
                if (spot->name == m_member.catSpot) {
                    spot->showCat = true;
                    spot->catFoundCallBack = [this] { catFound(); };
                }
            if (f.hasAunty3)
                if (auto* aunty3 = child("aunty3")) aunty3->visible = false;
            break;
        case Cat::InBottle:
            m_special = child<runtime::MovieClip>("cObj2");
            if (m_special)
                m_special->addEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleBottle);
            break;
        case Cat::WithAunty3:
            m_special = child<runtime::MovieClip>("aunty3");
            if (m_special) {
                m_special->gotoAndStop(2);
                m_specialCat = m_special->child("iObj.catBtn");
                if (m_specialCat)
                    m_specialCat->addEventListener(runtime::MouseEvent::CLICK, this,
                                                   &HidingSpotScene::handleCatBtn);
            }
            break;
    }
}

// The bottle opens once; the cat stays on show until it is tapped.
void HidingSpotScene::handleBottle(runtime::Event&) {
    m_special->gotoAndStop(2);
    m_specialCat = m_special->child("iObj.catBtn");
    if (m_specialCat)
        m_specialCat->addEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleCatBtn);
    m_special->removeEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleBottle);
}

void HidingSpotScene::handleCatBtn(runtime::Event&) {
    if (m_specialCat)
        m_specialCat->removeEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleCatBtn);
    m_specialCat = nullptr;
    catFound();
}

// Release, clear, meow and the next level. Nothing of the scene may be touched afterwards.
void HidingSpotScene::catFound() {
    removeListeners();
    m_spots.clear();
    m_special = nullptr;
    removeDispObj();
    changeLevel();
}

void HidingSpotScene::removeListeners() {
    for (auto* spot : m_spots) spot->removeListeners();
    if (m_special)
        m_special->removeEventListener(runtime::MouseEvent::CLICK, this, &HidingSpotScene::handleBottle);
}

}  // namespace lurkpaw
