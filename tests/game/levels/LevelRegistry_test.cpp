/*
 * Checks the level registry from three sides: against the game's own lists of ids, against a
 * sample of expected class names, and by making the scenes. The ids come from the episode data at
 * run time and from two fixed sets, so an episode level added to the data needs a registry entry
 * before these tests pass. Plain registry lookups run without a game, while the last test boots
 * one to reach its display library. Ids that fail are mostly gathered into sets and reported
 * together.
 */
#include "game/levels/LevelRegistry.h"

#include <pugixml.hpp>

#include <set>

#include "game/core/LevelScene.h"
#include "support/GameFixture.h"

namespace {

using lurkpaw::findLevelClass;
using lurkpaw::levelClasses;

// The ids of "episodes.xml", in order.
std::vector<std::string> episodeIds() {
    pugi::xml_document doc;
    // A failed load does not stop the helper, because a fatal assertion can't be used in a
    // function that returns a value. The test is marked failed and gets an empty list.
    EXPECT_TRUE(doc.load_file(LURKPAW_ASSETS_DIR "/data/episodes.xml"));
    std::vector<std::string> ids;
    // Ids are kept in document order with repeats; a level without an id attribute gives an empty
    // string.
    for (auto ep : doc.child("episodes").children("episode"))
        for (auto level : ep.children("level")) ids.push_back(level.attribute("id").value());
    return ids;
}

// The complete scenes that no episode reaches, and the scripted clips the drawings place.
const std::set<std::string> kUnlistedLevels = {"BedMumbai6", "CatPuzzle03", "Chinese1_1", "Chinese1_3",
                                               "Level1",     "Level26",     "Level3",     "Level60",
                                               "ShoeShop2",  "ShoeShop4",   "ShoeShop5",  "StoreRoom2",
                                               "StoreRoom3", "StoreRoom5",  "StoreRoom6", "YardMumbai5"};
// Matching is exact, irregular spellings and letter case included: tidying "cutTheRop10a" here
// would report the new name as missing and the registry's entry as unexpected.
const std::set<std::string> kClips = {"level_6_anim",
                                      "window_level_cat_movement",
                                      "transmission_level_assets_kittywalkcopy",
                                      "_19",
                                      "MOUSE_TRAP_LEVEL_ASSETS_Symbol1",
                                      "washingMachine",
                                      "romantic_billa_assets_Symbol1",
                                      "_2",
                                      "_3",
                                      "_4",
                                      "_5",
                                      "_7",
                                      "cuckooclock_level",
                                      "fireplace_cat_level",
                                      "fishflying_level",
                                      "phone_ring_lelvel",
                                      "cutTheRop10a",
                                      "cutTheRop112a",
                                      "cutTheRop113a",
                                      "cutTheRope2b",
                                      "cutTheRope3b",
                                      "cutTheRope4b",
                                      "cutTheRope6a",
                                      "cuttheRope9a",
                                      "cutTheRope2c",
                                      "cutTheRopeA",
                                      "sadi_01",
                                      "tut_FanSidePaperFall",
                                      "Market_crowPickingfish",
                                      "Market_fishFall",
                                      "LEVEL_BEDROOM_01_WARDROBE_WITH_CAT_SET_2"};

// Puts a space before each id, so {"Level1", "Level3"} gives " Level1 Level3", ready to follow the
// colon of a message.
std::string joined(const std::set<std::string>& ids) {
    std::string out;
    for (auto& id : ids) out += " " + id;
    return out;
}

TEST(LevelRegistry, EachIdHasOneEntry) {
    std::set<std::string> seen;
    for (auto& e : levelClasses()) EXPECT_TRUE(seen.insert(e.id).second) << e.id << " is listed twice";
}

// Every level of the episodes, every scene no episode lists and every scripted clip, each bound
// as what it is: a family left out of the registry is named here.
TEST(LevelRegistry, HoldsEveryLevelAndClipOfTheGameAndNothingElse) {
    // Working copies, since the loop below strikes out each id it meets; an id that is both
    // unlisted and in an episode merges into one.
    std::set<std::string> levels(kUnlistedLevels), clips(kClips);
    for (auto& id : episodeIds()) levels.insert(id);
    std::set<std::string> missing, unexpected, wrongKind;
    for (auto& e : levelClasses()) {
        // erase returns 1 for an id still waiting and 0 otherwise, so a second entry with the same
        // id would count as unexpected.
        bool level = levels.erase(e.id), clip = clips.erase(e.id);
        if (!level && !clip) unexpected.insert(e.id);
        // An id present in both lists would always land here, as one entry can't be both kinds.
        if ((level && !e.level) || (clip && e.level)) wrongKind.insert(e.id);
    }
    // Whatever was never struck out has no registry entry.
    missing.insert(levels.begin(), levels.end());
    missing.insert(clips.begin(), clips.end());
    EXPECT_TRUE(missing.empty()) << "no class plays:" << joined(missing);
    EXPECT_TRUE(unexpected.empty()) << "bound, but no level or clip of the game:" << joined(unexpected);
    EXPECT_TRUE(wrongKind.empty()) << "a level bound as a clip or a clip as a level:" << joined(wrongKind);
}

TEST(LevelRegistry, AnswersWhichClassPlaysALevel) {
    struct Case {
        const char* id;
        const char* className;  // null: no class
    };
    for (auto c :
         {Case{"Backyard3", "HidingSpotScene"}, Case{"Level5", "GridScene"}, Case{"Level16", "RevealScene"},
          Case{"Level7", "BlinkScene"}, Case{"Level6", "ClipScene"}, Case{"Tutorial_02", "TutorialScene"},
          Case{"CarParking", "CarParking"}, Case{"Level2", "Level2"}, Case{"Level29", "RelayScene"},
          Case{"Level34", "Level34"}, Case{"Level38", "Level38"}, Case{"RoadSideParking", "RoadSideParking"},
          Case{"Level10", "MovingCatScene"}, Case{"Level37", "PlaceCyclingScene"}, Case{"Level9", "Level9"},
          Case{"Level50", "DoorScene"}, Case{"NoSuchLevel", nullptr}}) {
        auto* e = findLevelClass(c.id);
        // The unknown id must give null, and the loop moves on before the checks that need an
        // entry.
        if (!c.className) {
            EXPECT_EQ(e, nullptr) << c.id;
            continue;
        }
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_STREQ(e->className, c.className) << c.id;
    }
}

// A suite of its own, since GoogleTest does not let TEST and TEST_F share a suite name.
class LevelRegistryGameTest : public testsupport::GameFixture {};

// All of them, drawn and bound: each makes a level scene of its own id.
TEST_F(LevelRegistryGameTest, EveryLevelOfTheEpisodesIsDrawnAndBoundToItsClass) {
    boot();
    std::set<std::string> noClass, notDrawn, notALevel;
    for (auto& id : episodeIds()) {
        auto* e = findLevelClass(id);
        if (!e) {
            noClass.insert(id);
            continue;
        }
        if (!lurkpaw::isDrawn(*e, rt().library())) notDrawn.insert(id);
        // Keeps create from being called for an id the library has no class for.
        if (!rt().library().hasClass(id)) continue;
        auto scene = rt().library().create(id);
        // The cast gives null for a null scene too, and the name is then not read.
        if (!dynamic_cast<lurkpaw::LevelScene*>(scene.get()) || scene->className() != id)
            notALevel.insert(id);
    }
    EXPECT_TRUE(noClass.empty()) << "no class plays:" << joined(noClass);
    EXPECT_TRUE(notDrawn.empty()) << "not drawn:" << joined(notDrawn);
    EXPECT_TRUE(notALevel.empty()) << "not made as a level scene of its id:" << joined(notALevel);
}

}  // namespace
