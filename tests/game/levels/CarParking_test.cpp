/*
 * Plays the level whose cat hides behind one of five cars. The scene's ranNum, 1 to 5, decides the
 * frame of the kitty clip and the one car for which carMove() answers true. A car's frame tells
 * its state: 1 is parked, 2 is playing a move that ends parked again, 3 is moved away for good.
 * The tests tap cars and cat where they can be reached, step frames, and read these states back.
 */
#include "game/levels/CarParking.h"

#include <map>

#include "support/LevelFixture.h"

namespace {

using lurkpaw::CarParking;
using Clip = runtime::MovieClip;

class CarParkingTest : public testsupport::LevelFixture {
protected:
    void play() {
        playLevels({"CarParking", "Backyard1"});
        park = std::dynamic_pointer_cast<CarParking>(scene());
        ASSERT_TRUE(park);
    }
    Clip* car(int i) { return park->getChildByName<Clip>("cp_" + std::to_string(i)); }

    // Held here so that the scene can still be examined after the level has ended.
    std::shared_ptr<CarParking> park;
};

// Every visit draws the pick anew (the fixture's seed is fixed, so the counts are too).
TEST_F(CarParkingTest, EachVisitHidesTheCatBehindOneOfTheFiveCarsAboutEquallyOften) {
    play();
    std::map<int, int> picks;
    constexpr int kVisits = 500;
    for (int visit = 0; visit < kVisits; ++visit) {
        // Keeps the old scene alive, so the new one cannot get the same address and the comparison
        // below means something.
        auto previous = park;
        if (visit) game().reloadLevel();
        park = std::dynamic_pointer_cast<CarParking>(scene());
        ASSERT_TRUE(park);
        if (visit) {
            ASSERT_NE(park, previous) << "a fresh scene per visit";
        }
        int n = park->ranNum;
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 5);
        ++picks[n];
        ASSERT_EQ(park->getChildByName<Clip>("kitty")->currentFrame(), n);
        for (int i = 1; i <= 5; ++i)
            ASSERT_EQ(park->carMove(car(i)), i == n) << "car " << i << ", pick " << n;
    }
    for (int i = 1; i <= 5; ++i) {
        // 500 visits over 5 cars make 100 each; between 70 and 130 is accepted.
        EXPECT_GT(picks[i], kVisits / 5 * 0.7) << "car " << i;
        EXPECT_LT(picks[i], kVisits / 5 * 1.3) << "car " << i;
    }
}

TEST_F(CarParkingTest, TheCatsCarMovesAwayOnceForGoodAndTheCatEndsTheLevelOnce) {
    play();
    auto* cats = car(park->ranNum);
    auto* kitty = park->getChildByName<Clip>("kitty");
    EXPECT_FALSE(reachablePoint(*kitty)) << "hidden behind its car";
    ASSERT_TRUE(tapReachable(*cats));
    ASSERT_EQ(cats->currentFrame(), 3);
    ASSERT_EQ(cats->numChildren(), 1);
    // Holding the child keeps its address from being reused, so an equal pointer later proves that
    // it was not replaced.
    auto away = cats->getChildAt(0)->shared_from_this();
    frames(3);
    ASSERT_TRUE(tapReachable(*cats));
    EXPECT_EQ(cats->currentFrame(), 3);
    EXPECT_EQ(cats->getChildAt(0), away.get()) << "moved away once";
    frames(200);
    EXPECT_EQ(cats->currentFrame(), 3) << "it never comes back";
    EXPECT_EQ(count("MEOW"), 0);

    ASSERT_TRUE(tapReachable(*kitty));
    EXPECT_EQ(flowNames(), (std::vector<std::string>{"MEOW", "Backyard1"}));
    EXPECT_EQ(park->numChildren(), 0);
}

TEST_F(CarParkingTest, AnyOtherCarPlaysItsMoveOnceForQuickTapsAndParksAgain) {
    play();
    for (int i = 1; i <= 5; ++i) {
        if (i == park->ranNum) continue;
        SCOPED_TRACE("car " + std::to_string(i));
        auto* c = car(i);
        ASSERT_TRUE(tapReachable(*c));
        ASSERT_EQ(c->currentFrame(), 2);
        auto* move = c->getChildByName<Clip>("car");
        ASSERT_TRUE(move);
        // Keeps the clip alive after the car drops it, for the frame check and the pointer
        // comparison further down.
        auto keep = move->shared_from_this();
        frames(2);
        int playedTo = move->currentFrame();
        // No frame passes between these taps, so a move that started over would show a different
        // frame than playedTo.
        ASSERT_TRUE(tapReachable(*c));
        ASSERT_TRUE(tapReachable(*c));
        EXPECT_EQ(c->getChildByName<Clip>("car"), move);
        EXPECT_EQ(move->currentFrame(), playedTo);

        int parked = 0;
        for (int f = 0; f < 200; ++f) {
            int before = c->currentFrame();
            frames(1);
            // Counts changes from moving to parked; three taps must still give just one.
            parked += before == 2 && c->currentFrame() == 1;
        }
        EXPECT_EQ(parked, 1);
        EXPECT_EQ(c->currentFrame(), 1);
        // The move stopped on the frame that sends animComplete.
        EXPECT_EQ(move->currentFrame(), testsupport::dispatchFrame(*move, "animComplete"));

        ASSERT_TRUE(tapReachable(*c));
        EXPECT_EQ(c->currentFrame(), 2) << "parked, it can be tapped again";
        EXPECT_NE(c->getChildByName<Clip>("car"), move);
        ASSERT_TRUE(stepUntil([&] { return c->currentFrame() == 1; }));
    }
    EXPECT_EQ(count("MEOW"), 0);
    EXPECT_EQ(scene(), park);
}

}  // namespace
