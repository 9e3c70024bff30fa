/*
 * Checks the table that maps level ids to classes, first by itself and then against the runtime
 * library. Two tests read the table alone, for duplicate ids and sample lookups; the last boots
 * the game and walks episodes.xml, where table and library must agree on each id.
 */
#include "game/levels/LevelRegistry.h"

#include <pugixml.hpp>

#include <set>

#include "support/GameFixture.h"

namespace {

using lurkpaw::findLevelClass;
using lurkpaw::levelClasses;

TEST(LevelRegistry, EachIdHasOneEntry) {
    std::set<std::string> seen;
    // insert() gives second == false for an id already in the set, so a repeat fails by name and
    // the loop goes on.
    for (auto& e : levelClasses()) EXPECT_TRUE(seen.insert(e.id).second) << e.id << " is listed twice";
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
          Case{"NoSuchLevel", nullptr}}) {
        auto* e = findLevelClass(c.id);
        if (!c.className) {
            EXPECT_EQ(e, nullptr) << c.id;
            continue;
        }
        // Stops the test here, since the next line dereferences e.
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_STREQ(e->className, c.className) << c.id;
    }
}

class LevelRegistryGameTest : public testsupport::GameFixture {};

// Every level of the shipped episodes that is drawn is bound, and makes a scene of its own id.
TEST_F(LevelRegistryGameTest, EveryDrawnLevelOfTheEpisodesIsBoundToItsClass) {
    boot();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(LURKPAW_ASSETS_DIR "/data/episodes.xml"));
    int bound = 0;
    for (auto ep : doc.child("episodes").children("episode"))
        for (auto level : ep.children("level")) {
            std::string id = level.attribute("id").value();
            auto* e = findLevelClass(id);
            // The null test comes first so that isDrawn never gets a missing entry. Either way the
            // library must not know the id.
            if (!e || !lurkpaw::isDrawn(*e, rt().library())) {
                EXPECT_FALSE(rt().library().hasClass(id)) << id << " is bound without its drawing";
                continue;
            }
            ASSERT_TRUE(rt().library().hasClass(id)) << id;
            auto scene = rt().library().create(id);
            EXPECT_EQ(scene->className(), id);
            ++bound;
        }
    // Skipped levels pass quietly above, so this floor catches many going undrawn at once. It
    // counts level elements: an id listed twice adds two.
    EXPECT_GE(bound, 56) << "fewer levels play than before";
}

}  // namespace
