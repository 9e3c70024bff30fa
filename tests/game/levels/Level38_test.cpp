#include "game/levels/Level38.h"

#include "support/SceneFixture.h"

namespace {

using Clip = runtime::MovieClip;

// Level38: roll the die until it shows the cat; the sixth roll always does.
class DieTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        if (!showDrawn("Level38")) GTEST_SKIP() << "Level38 is not drawn";
        visit();
    }
    void visit() {
        game().startFromEpisode(0);  // each visit ends into the same next level
        s = show<lurkpaw::Level38>("Level38");
        ASSERT_TRUE(s);
        button = part(s, "diceBtn");
        die = part<Clip>(s, "dice");
        faces = part<Clip>(s, "dice.dice");
        ASSERT_TRUE(button && die && faces);
        faces->addListener("kittyFound", [this](runtime::Event&) { events.push_back("kittyFound"); });
        faces->addListener("noKitty", [this](runtime::Event&) { events.push_back("noKitty"); });
        events.clear();
    }
    // One roll, to its end; gives the face it stopped on.
    int roll() {
        EXPECT_TRUE(tapReachable(*button));
        EXPECT_EQ(die->currentFrame(), 2);
        EXPECT_TRUE(stepUntil([&] { return !die->isPlaying(); }, 60));
        EXPECT_EQ(die->currentFrame(), 46);
        return faces->currentFrame();
    }
    std::shared_ptr<lurkpaw::Level38> s;
    runtime::DisplayObject* button = nullptr;
    Clip* die = nullptr;
    Clip* faces = nullptr;
    std::vector<std::string> events;
};

TEST_F(DieTest, StartsStillOnAFaceThatIsNotTheCat) {
    EXPECT_FALSE(die->isPlaying());
    EXPECT_EQ(die->currentFrame(), 1);
    EXPECT_NE(faces->currentFrame(), 1);
    frames(100);
    EXPECT_TRUE(flow.empty());
}

// Whatever the draws, from the sixth roll on the face is the cat.
TEST_F(DieTest, TheSixthRollAlwaysShowsTheCat) {
    for (int before : {5, 6, 9}) {
        SCOPED_TRACE(std::to_string(before) + " rolls before");
        visit();
        s->count = before;
        EXPECT_EQ(roll(), 1);
        EXPECT_EQ(events, (std::vector<std::string>{"kittyFound"}));
        EXPECT_EQ(s->count, before + 1);
    }
}

// Each roll ends with exactly one event, also when it lands on the face already shown; after a
// face that is not the cat the die can be rolled again.
TEST_F(DieTest, EveryRollEndsWithOneEventAlsoOnTheFaceAlreadyShown) {
    int rolls = 0, repeats = 0, cats = 0;
    while (rolls < 60) {
        s->count = 0;  // keep the draws random
        int before = faces->currentFrame();
        events.clear();
        int face = roll();
        ++rolls;
        ASSERT_EQ(events.size(), 1u) << "roll " << rolls << " on face " << face;
        EXPECT_EQ(events[0], face == 1 ? "kittyFound" : "noKitty");
        repeats += face == before;
        if (face == 1) {
            ++cats;
            advance(2000);
            ASSERT_EQ(flow, kEnded);
            visit();
        }
    }
    EXPECT_GE(repeats, 1) << "no roll landed on the face already shown";
    EXPECT_GE(cats, 1);
}

TEST_F(DieTest, TheDieTakesNoTapWhileRollingNorOnceTheCatShowsAndEnds2000MsLater) {
    s->count = 5;
    ASSERT_TRUE(tapReachable(*button));
    frames(20);
    int at = die->currentFrame();
    ASSERT_TRUE(tapReachable(*button));
    EXPECT_EQ(die->currentFrame(), at) << "a tap while rolling restarted the roll";
    ASSERT_TRUE(stepUntil([&] { return !die->isPlaying(); }, 60));
    ASSERT_EQ(faces->currentFrame(), 1);
    ASSERT_TRUE(tapReachable(*button));
    EXPECT_FALSE(die->isPlaying()) << "the die rolled again after the cat showed";
    EXPECT_EQ(faces->currentFrame(), 1);
    advance(1975);
    EXPECT_TRUE(flow.empty());
    frames(1);
    EXPECT_EQ(flow, kEnded);
    EXPECT_EQ(s->numChildren(), 0);
}

// Left (the back key) while the cat's face shows and the end delay runs: that delay is the
// scene's own, and goes with it.
TEST_F(DieTest, TheEndDelayDoesNotActOnceTheSceneHasLeftTheDisplay) {
    s->count = 5;
    ASSERT_EQ(roll(), 1);
    backOutOfLevel();
    ASSERT_EQ(screenClass(), "HomeScreen");
    advance(5000);
    EXPECT_EQ(meows(), 0);
    EXPECT_EQ(screenChanges(), 1) << "only the back key's";
    EXPECT_EQ(screenClass(), "HomeScreen");
}

}  // namespace
