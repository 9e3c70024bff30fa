/*
 * Checks that a room's dressing clip stands on the frame labelled with the class name of the room
 * around it, and stays there. It does so first on a small library written out in the test, where
 * rooms are placed by hand. Then it starts the whole game and plays each member of
 * HidingSpotScene::table(), comparing the members that share one drawing.
 */
#include "game/levels/Dressing.h"

#include <map>

#include "game/app/GameSingleton.h"
#include "game/levels/HidingSpotScene.h"
#include "support/GameFixture.h"
#include "support/RuntimeFixture.h"

namespace {

using Clip = runtime::MovieClip;

class DressingTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        library().bindBaseClass("Dressing",
                                [](const runtime::Symbol& s) { return runtime::make<lurkpaw::Dressing>(s); });
        library().loadText(R"(<library>
  <symbol name="Room"><clip symbol="Room_Dressing" name="dressing"/></symbol>
  <symbol name="Room_Dressing" base="Dressing" frames="3">
    <label frame="1" name="RoomA"/><label frame="2" name="RoomB"/><label frame="3" name="RoomC"/>
  </symbol>
</library>)",
                           "room.xml");
    }
    // A room whose class is `level`, on the stage, inside a holder as a level sits in the game.
    Clip* placeRoom(const std::string& level) {
        // The room is created before it gets its class name, so the dressing cannot settle its
        // frame at creation. Name and holder are both in place before anything reaches the stage.
        auto holder = runtime::make<Clip>();
        auto room = library().create("Room");
        room->setClassName(level);
        holder->addChild(room);
        stage().addChild(holder);
        auto* dressing = dynamic_cast<Clip*>(static_cast<Clip*>(room.get())->child("dressing"));
        // A function that returns a value cannot use ASSERT, so a missing dressing is recorded
        // here and the caller stops on the null.
        EXPECT_NE(dressing, nullptr);
        return dressing;
    }
};

TEST_F(DressingTest, ShowsTheFrameOfTheLevelItIsInAndStandsStill) {
    // "Other" matches no label in the library above, so it pins the fallback to frame 1.
    for (auto [level, frame] :
         std::map<std::string, int>{{"RoomA", 1}, {"RoomB", 2}, {"RoomC", 3}, {"Other", 1}}) {
        Clip* dressing = placeRoom(level);
        ASSERT_NE(dressing, nullptr);
        EXPECT_EQ(dressing->currentFrame(), frame) << level;
        rt().advance(1000);
        EXPECT_EQ(dressing->currentFrame(), frame) << level << " moved on";
    }
}

class DressedLevelsTest : public testsupport::GameFixture {};

// Each member of a family that shares one drawing shows its own dressing, none another's, and a
// tap on the dressing goes through it as it did through the plain background.
TEST_F(DressedLevelsTest, EveryMemberShowsItsOwnDressingAndItTakesNoTaps) {
    boot();
    advance(5100);
    auto& game = lurkpaw::GameSingleton::getInstance();
    // Drawing, then frame, then the member first seen on that frame.
    std::map<std::string, std::map<int, std::string>> framesByFamily;
    for (auto& m : lurkpaw::HidingSpotScene::table()) {
        std::string error;
        ASSERT_TRUE(game.playLevel(m.id, std::nullopt, error)) << m.id << ": " << error;
        advance(200);
        auto* scene = dynamic_cast<Clip*>(screen());
        ASSERT_NE(scene, nullptr) << m.id;
        ASSERT_EQ(scene->className(), m.id);
        auto* dressing = dynamic_cast<Clip*>(scene->child("dressing"));
        ASSERT_NE(dressing, nullptr) << m.family->drawing << " has no dressing";
        EXPECT_EQ(dressing->currentLabel(), m.id);
        // emplace keeps an existing entry: if two members of one drawing both stand on frame 2,
        // the second gets fresh == false and at->second names the first.
        auto [at, fresh] = framesByFamily[m.family->drawing].emplace(dressing->currentFrame(), m.id);
        EXPECT_TRUE(fresh) << m.id << " is dressed as " << at->second;
        EXPECT_FALSE(dressing->mouseEnabled) << m.id;
        // Climbs from the object hit to the root, so a hit on a child of the dressing fails as
        // well.
        for (auto* hit = rt().stage().hitTarget({400, 6}); hit; hit = hit->parent())
            EXPECT_NE(hit, dressing) << m.id << ": the dressing takes taps";
    }
}

}  // namespace
