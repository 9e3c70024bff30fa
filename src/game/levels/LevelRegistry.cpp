/*
 * Builds one list of the scenes and scripted clips and answers lookups on it. add() turns a table
 * row into a LevelClass with its drawings, binds and factory, with helper overloads chosen by row
 * type. The list is made on the first call of levelClasses(); findLevelClass() and catNames()
 * derive their own cached tables from it, and registerLevels() hands the factories to the library
 * for those entries whose drawings exist.
 */
#include "game/levels/LevelRegistry.h"

#include <map>
#include <type_traits>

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
#include "game/levels/Reaction.h"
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

// The drawings a row needs: the symbol of its id, unless it says otherwise.
std::vector<std::string> drawingsOf(const auto& row) {
    // The plain overloads below win over this template for their own row types; a new row type
    // whose id is not a drawing needs one too.
    return {row.id};
}
std::vector<std::string> drawingsOf(const HidingSpotMember& row) {
    return {row.family->drawing};  // the members of a family share one drawing
}
std::vector<std::string> drawingsOf(const GridDef& row) {
    // A grid makes its items in code, so it needs their symbol besides its own: Level18 lists
    // Level18 and CatBreaking.
    return {row.id, row.item};
}

// The props of a row's scene that answer with a reaction: the row's own, or its family's.
const Reactions* reactionsOf(const auto& row) {
    // Tests at compile time whether the row type has a reactions member, so row types without one
    // need not declare it.
    if constexpr (requires { row.reactions; })
        return &row.reactions;
    else
        return nullptr;
}
// The member itself has no reactions field, so without this overload the template would quietly
// return null.
const Reactions* reactionsOf(const HidingSpotMember& row) {
    return &row.family->reactions;
}

// A class is a level exactly when it is a level scene; anything else a drawing places is a clip.
template <class Class, class Row>
void add(std::vector<LevelClass>& out, const char* className, const Row& row) {
    // The factory and the reactions keep pointers into the row, so pass only rows that live as
    // long as the list, such as those of the static tables.
    const Row* r = &row;
    const Reactions* reactions = reactionsOf(row);
    std::function<std::shared_ptr<runtime::DisplayObject>()> make;
    // Classes that serve a whole table are given their row; a class with a single scene, such as
    // Level2, is built without arguments and reads its own row().
    if constexpr (std::is_constructible_v<Class, const Row&>)
        make = [r] { return runtime::make<Class>(*r); };
    else
        make = [] { return runtime::make<Class>(); };
    std::vector<Bind> binds = row.binds();
    if (reactions && !reactions->empty()) {
        // Every scene's props answer the same way, whatever class plays the scene.
        make = [make = std::move(make), reactions] {
            auto scene = make();
            if (auto* clip = dynamic_cast<runtime::MovieClip*>(scene.get()))
                attachReactions(*clip, *reactions);
            return scene;
        };
        for (auto& b : reactions->binds()) binds.push_back(b);
    }
    // An empty set of reactions is stored as null, so a pointer that is not null means there is
    // something to attach.
    out.push_back({.id = row.id,
                   .className = className,
                   .drawings = drawingsOf(row),
                   .binds = std::move(binds),
                   .make = std::move(make),
                   .level = std::is_base_of_v<LevelScene, Class>,
                   .reactions = reactions && !reactions->empty() ? reactions : nullptr});
}

template <class Class, class Row>
void addTable(std::vector<LevelClass>& out, const char* className, const std::vector<Row>& rows) {
    for (const Row& row : rows) add<Class>(out, className, row);
}

void addPuzzles(std::vector<LevelClass>& out) {
    using Family = CatPuzzleDef::Family;
    // A row with a family that has no case here would be left out of the list without notice.
    for (const CatPuzzleDef& row : CatPuzzle::table()) switch (row.family) {
            case Family::Piece:
                add<PiecePuzzle>(out, "PiecePuzzle", row);
                break;
            case Family::Rope:
                add<RopePuzzle>(out, "RopePuzzle", row);
                break;
            case Family::TwoAnswers:
                add<TwoAnswerPuzzle>(out, "TwoAnswerPuzzle", row);
                break;
            case Family::Order:
                add<OrderPuzzle>(out, "OrderPuzzle", row);
                break;
        }
}

void addCatNames(const std::vector<Bind>& binds, std::set<std::string>& out) {
    for (auto& b : binds) {
        // Keeps the part after the last dot. Without a dot rfind gives npos, and npos + 1 wraps to
        // 0, so the whole path is kept: "level9.kittyBtn" and "kittyBtn" both give "kittyBtn".
        if (b.cat) out.insert(b.path.substr(b.path.rfind('.') + 1));
        // Nested binds are searched even under an entry that is no cat, which is how the kittyBtn
        // inside Level9's door clip is found.
        addCatNames(b.inside, out);
    }
}

}  // namespace

const std::vector<LevelClass>& levelClasses() {
    static const std::vector<LevelClass> entries = [] {
        std::vector<LevelClass> e;
        addTable<HidingSpotScene>(e, "HidingSpotScene", HidingSpotScene::table());
        addTable<TutorialScene>(e, "TutorialScene", TutorialScene::table());
        addTable<GridScene>(e, "GridScene", GridScene::table());
        addTable<RevealScene>(e, "RevealScene", RevealScene::table());
        addTable<BlinkScene>(e, "BlinkScene", BlinkScene::table());
        addTable<ClipScene>(e, "ClipScene", ClipScene::table());
        addTable<DoorScene>(e, "DoorScene", DoorScene::table());
        add<CarParking>(e, "CarParking", CarParking::row());
        add<Level2>(e, "Level2", Level2::row());
        addPuzzles(e);
        addTable<RelayScene>(e, "RelayScene", RelayScene::table());
        add<Level34>(e, "Level34", Level34::row());
        add<Level38>(e, "Level38", Level38::row());
        add<RoadSideParking>(e, "RoadSideParking", RoadSideParking::row());
        addTable<MovingCatScene>(e, "MovingCatScene", MovingCatScene::table());
        addTable<PlaceCyclingScene>(e, "PlaceCyclingScene", PlaceCyclingScene::table());
        add<Level9>(e, "Level9", Level9::row());
        // Scripted clips placed by the levels' drawings.
        addTable<LoopingCatClip>(e, "LoopingCatClip", LoopingCatClip::table());
        addTable<ButtonClip>(e, "ButtonClip", ButtonClip::table());
        addTable<ObjectCatClip>(e, "ObjectCatClip", ObjectCatClip::table());
        addTable<WrongAnswerClip>(e, "WrongAnswerClip", WrongAnswerClip::table());
        addTable<CatClip>(e, "CatClip", CatClip::table());
        add<sadi_01>(e, "sadi_01", sadi_01::row());
        add<tut_FanSidePaperFall>(e, "tut_FanSidePaperFall", tut_FanSidePaperFall::row());
        add<Market_crowPickingfish>(e, "Market_crowPickingfish", Market_crowPickingfish::row());
        add<Market_fishFall>(e, "Market_fishFall", Market_fishFall::row());
        add<WardrobeWithSteps>(e, "WardrobeWithSteps", WardrobeWithSteps::row());
        return e;
    }();
    return entries;
}

const LevelClass* findLevelClass(const std::string& id) {
    static const std::map<std::string, const LevelClass*> byId = [] {
        std::map<std::string, const LevelClass*> m;
        // emplace keeps the first entry for an id, so a duplicate later in the list would never be
        // found. The stored pointers hold because the list does not change after it is built.
        for (auto& e : levelClasses()) m.emplace(e.id, &e);
        return m;
    }();
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

bool isDrawn(const LevelClass& entry, const runtime::Library& library) {
    // All of an entry's drawings must be there: a grid whose item symbol is missing counts as not
    // drawn.
    for (auto& d : entry.drawings)
        if (!library.symbol(d)) return false;
    return true;
}

const std::set<std::string>& catNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (auto& e : levelClasses()) addCatNames(e.binds, out);
        return out;
    }();
    return names;
}

void registerLevels(runtime::Library& library) {
    // Entries that are not drawn are only skipped here; findLevelClass() still returns them, so
    // finding an entry does not mean its class was bound.
    for (auto& e : levelClasses())
        if (isDrawn(e, library)) library.bindClass(e.id, e.make);
}

}  // namespace lurkpaw
