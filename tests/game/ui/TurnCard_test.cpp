#include "game/ui/TurnCard.h"

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "runtime/events/Event.h"
#include "support/GameFixture.h"

namespace {

using runtime::MovieClip;

class TurnCardTest : public testsupport::GameFixture {
protected:
    runtime::DisplayObject* card() { return main().getChildByName("turnCard"); }
    bool cardOnTop() {
        auto* c = card();
        return c && c->visible && main().getChildIndex(c) == main().numChildren() - 1;
    }
    void turn(bool portrait) { rt().stage().setPortrait(portrait); }
    // The first tutorial, played from the menu as a player reaches it.
    void playFirstTutorial() {
        boot();
        advance(14000);
        ASSERT_EQ(screenClass(), "HomeScreen");
        game().startFromEpisode(0);
        frames(2);
        ASSERT_EQ(screenClass(), "Tutorial_01");
    }
    runtime::DisplayObject* levelChild(const std::string& name) {
        return static_cast<MovieClip*>(screen())->getChildByName(name);
    }
    // The tutorial's pointing hand, which plays while the level runs.
    MovieClip* hand() {
        for (auto& c : static_cast<MovieClip*>(screen())->children())
            if (c->className() == "Tut_Hand") return static_cast<MovieClip*>(c.get());
        return nullptr;
    }
};

// Held upright, the level is covered and stands still, no tap reaches it or costs one; turned
// back, it goes on from where it was.
TEST_F(TurnCardTest, CoversAndHoldsTheLevelUntilThePhoneIsTurned) {
    playFirstTutorial();
    const double taps = game().clickCount;
    auto* moving = hand();
    ASSERT_NE(moving, nullptr);
    frames(3);
    turn(true);
    ASSERT_TRUE(cardOnTop());
    const int heldAt = moving->currentFrame();
    frames(30);
    EXPECT_EQ(moving->currentFrame(), heldAt) << "the level's clips wait under the card";

    tap(400, 240);  // where the cat is
    tap(20, 20);    // the tap counter, which would pause
    frames(2);
    EXPECT_EQ(screenClass(), "Tutorial_01");
    EXPECT_EQ(game().clickCount, taps) << "taps on the card are not charged";
    auto* clicker = static_cast<MovieClip*>(main().getChildByName("clicker"));
    EXPECT_EQ(clicker->currentFrame(), clicker->totalFrames()) << "no tap marker either";

    turn(false);
    EXPECT_EQ(card(), nullptr);
    frames(1);
    EXPECT_EQ(moving->currentFrame(), heldAt % moving->totalFrames() + 1) << "it goes on where it was";
    tapOn(*levelChild("catBtn"));
    frames(2);
    EXPECT_EQ(screenClass(), "Tutorial_02");
    EXPECT_EQ(game().clickCount, taps - 1);
}

TEST_F(TurnCardTest, AGameStartedUprightShowsTheCardAtOnce) {
    boot([this](runtime::Library&) { turn(true); });  // before the root clip is built
    ASSERT_TRUE(cardOnTop());
    advance(14000);
    EXPECT_EQ(screenClass(), "TARNLoader") << "the splash waits under the card";
    turn(false);
    advance(14000);
    EXPECT_EQ(screenClass(), "HomeScreen");
    turn(false);
    EXPECT_EQ(card(), nullptr) << "turning to where it is changes nothing";
}

// What a key opens while the card is up (the pause, the leave question) waits beneath it; the
// phone's back is the back key.
TEST_F(TurnCardTest, KeysStillActAndWhatTheyOpenStaysUnderTheCard) {
    playFirstTutorial();
    turn(true);
    const int children = main().numChildren();
    rt().keyDown(runtime::KeyboardEvent::PAUSE);
    EXPECT_EQ(main().numChildren(), children + 1) << "the pause opened";
    EXPECT_TRUE(cardOnTop());
    rt().keyDown(runtime::KeyboardEvent::PHONE_BACK);
    frames(2);
    EXPECT_EQ(screenClass(), "HomeScreen");
    rt().keyDown(runtime::KeyboardEvent::PHONE_BACK);
    EXPECT_TRUE(main().getChildByName("rate_exit")->visible);
    EXPECT_TRUE(cardOnTop());
    turn(false);
    EXPECT_TRUE(main().getChildByName("rate_exit")->visible)
        << "the question is there once the phone is turned";
}

}  // namespace
