#include "game/levels/LevelRegistry.h"

#include <map>

#include "game/levels/BlinkScene.h"
#include "game/levels/CarParking.h"
#include "game/levels/ClipScene.h"
#include "game/levels/DoorScene.h"
#include "game/levels/GridScene.h"
#include "game/levels/HidingSpotScene.h"
#include "game/levels/Level2.h"
#include "game/levels/Level34.h"
#include "game/levels/Level38.h"
#include "game/levels/Level9.h"
#include "game/levels/MovingCatScene.h"
#include "game/levels/OrderPuzzle.h"
#include "game/levels/PiecePuzzle.h"
#include "game/levels/PlaceCyclingScene.h"
#include "game/levels/RelayScene.h"
#include "game/levels/RevealScene.h"
#include "game/levels/RoadSideParking.h"
#include "game/levels/RopePuzzle.h"
#include "game/levels/TutorialScene.h"
#include "game/levels/TwoAnswerPuzzle.h"
#include "game/levels/clips/ButtonClip.h"
#include "game/levels/clips/CatClip.h"
#include "game/levels/clips/LoopingCatClip.h"
#include "game/levels/clips/Market_crowPickingfish.h"
#include "game/levels/clips/Market_fishFall.h"
#include "game/levels/clips/ObjectCatClip.h"
#include "game/levels/clips/WardrobeWithSteps.h"
#include "game/levels/clips/WrongAnswerClip.h"
#include "game/levels/clips/sadi_01.h"
#include "game/levels/clips/tut_FanSidePaperFall.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

namespace {

// What a table row is bound to, and the drawings it needs.
std::string idOf(const auto& row) {
    return row.id;
}
std::string idOf(const LoopingCatClipDef& row) {
    return row.symbol;
}
std::string idOf(const WrongAnswerClipDef& row) {
    return row.symbol;
}
std::string idOf(const CatClipDef& row) {
    return row.symbol;
}
std::string idOf(const ButtonClipDef& row) {
    return row.symbol;
}
std::string idOf(const ObjectCatClipDef& row) {
    return row.symbol;
}
std::vector<std::string> drawingsOf(const auto& row) {
    return {idOf(row)};
}
std::vector<std::string> drawingsOf(const HidingSpotMember& row) {
    return {row.family->symbol};  // the members of a family share one drawing
}
std::vector<std::string> drawingsOf(const GridDef& row) {
    return {row.id, row.item};
}

template <class Scene, class Row>
void addTable(std::vector<LevelClass>& out, const char* className, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const Row* r = &row;
        out.push_back({idOf(row), className, drawingsOf(row), [r] { return runtime::make<Scene>(*r); }});
    }
}

template <class Scene>
void addOne(std::vector<LevelClass>& out, const char* id, const char* className) {
    out.push_back({id, className, {id}, [] { return runtime::make<Scene>(); }});
}

// A scripted clip that levels' drawings place: bound like a level, but no level itself.
template <class Clip>
void addClip(std::vector<LevelClass>& out, const char* id, const char* className) {
    addOne<Clip>(out, id, className);
    out.back().level = false;
}

}  // namespace

const std::vector<LevelClass>& levelClasses() {
    static const std::vector<LevelClass> entries = [] {
        std::vector<LevelClass> e;
        addTable<HidingSpotScene>(e, "HidingSpotScene", hidingSpotMembers());
        addTable<TutorialScene>(e, "TutorialScene", TutorialScene::table());
        addTable<GridScene>(e, "GridScene", GridScene::table());
        addTable<RevealScene>(e, "RevealScene", RevealScene::table());
        addTable<BlinkScene>(e, "BlinkScene", BlinkScene::table());
        addTable<ClipScene>(e, "ClipScene", ClipScene::table());
        addTable<DoorScene>(e, "DoorScene", DoorScene::table());
        addOne<CarParking>(e, "CarParking", "CarParking");
        addOne<Level2>(e, "Level2", "Level2");
        addTable<PiecePuzzle>(e, "PiecePuzzle", PiecePuzzle::table());
        addTable<RopePuzzle>(e, "RopePuzzle", RopePuzzle::table());
        addTable<TwoAnswerPuzzle>(e, "TwoAnswerPuzzle", TwoAnswerPuzzle::table());
        addTable<OrderPuzzle>(e, "OrderPuzzle", OrderPuzzle::table());
        addTable<RelayScene>(e, "RelayScene", RelayScene::table());
        addOne<Level34>(e, "Level34", "Level34");
        addOne<Level38>(e, "Level38", "Level38");
        addOne<RoadSideParking>(e, "RoadSideParking", "RoadSideParking");
        addTable<MovingCatScene>(e, "MovingCatScene", MovingCatScene::table());
        addTable<PlaceCyclingScene>(e, "PlaceCyclingScene", PlaceCyclingScene::table());
        addOne<Level9>(e, "Level9", "Level9");
        // Scripted clips placed by the levels' drawings.
        size_t clips = e.size();
        addTable<LoopingCatClip>(e, "LoopingCatClip", LoopingCatClip::table());
        addTable<ButtonClip>(e, "ButtonClip", ButtonClip::table());
        addTable<ObjectCatClip>(e, "ObjectCatClip", ObjectCatClip::table());
        addTable<WrongAnswerClip>(e, "WrongAnswerClip", WrongAnswerClip::table());
        addTable<CatClip>(e, "CatClip", CatClip::table());
        for (size_t i = clips; i < e.size(); ++i) e[i].level = false;
        addClip<sadi_01>(e, "sadi_01", "sadi_01");
        addClip<tut_FanSidePaperFall>(e, "tut_FanSidePaperFall", "tut_FanSidePaperFall");
        addClip<Market_crowPickingfish>(e, "Market_crowPickingfish", "Market_crowPickingfish");
        addClip<Market_fishFall>(e, "Market_fishFall", "Market_fishFall");
        addClip<WardrobeWithSteps>(e, "LEVEL_BEDROOM_01_WARDROBE_WITH_CAT_SET_2", "WardrobeWithSteps");
        return e;
    }();
    return entries;
}

const LevelClass* findLevelClass(const std::string& id) {
    static const std::map<std::string, const LevelClass*> byId = [] {
        std::map<std::string, const LevelClass*> m;
        for (auto& e : levelClasses()) m.emplace(e.id, &e);
        return m;
    }();
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

bool isDrawn(const LevelClass& entry, const runtime::Library& library) {
    for (auto& d : entry.drawings)
        if (!library.symbol(d)) return false;
    return true;
}

void registerLevels(runtime::Library& library) {
    for (auto& e : levelClasses())
        if (isDrawn(e, library)) library.bindClass(e.id, e.make);
}

}  // namespace lurkpaw
