#include "game/screens/HomeScreen.h"

#include "game/app/GameSingleton.h"
#include "game/services/Settings.h"
#include "runtime/display/ChangedFrames.h"
#include "support/CountingRenderer.h"
#include "support/GameFixture.h"

namespace {

namespace screens = lurkpaw::screens;

class HomeScreenTest : public testsupport::GameFixture {
protected:
    void bootToHome() {
        boot();
        advance(5100);
        // A failed ASSERT returns from this helper only, so the calling test would still go on.
        ASSERT_EQ(screenClass(), "HomeScreen");
    }
    // Fetched afresh from the current screen at each call, so it stays right after a test shows
    // the home screen again.
    runtime::MovieClip& title() {
        return *static_cast<runtime::MovieClip*>(static_cast<runtime::MovieClip*>(screen())->child("title"));
    }
    runtime::DisplayObject& homePart(const std::string& path) {
        return *static_cast<runtime::MovieClip*>(screen())->child(path);
    }
    int meows() {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test that adds 1 or 0.
        for (auto& l : audioLog()) n += l.rfind("play Meow", 0) == 0;
        return n;
    }
};

// A tap in the intro jumps it to its end; it taps nothing that was not there when it came down
// (Play stands where the tap was only after the jump), and Play then answers at once.
TEST_F(HomeScreenTest, ATapDuringTheIntroJumpsItToItsEndAndPlayThenAnswersAtOnce) {
    bootToHome();
    EXPECT_LT(title().currentFrame(), 10) << "the first home screen plays the whole intro";
    advance(500);
    tap(400, 250);
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_EQ(title().currentFrame(), 325);
    EXPECT_FALSE(title().isPlaying());
    tapOn(homePart("title.play_btn"));
    EXPECT_EQ(game().currentScreen.name, screens::MenuScreen.name);
    EXPECT_EQ(meows(), 1);
    EXPECT_FALSE(game().pacing().time1.has_value()) << "Play offers no advert";
}

TEST_F(HomeScreenTest, PlayAnswersFromTheMomentItIsDrawn) {
    bootToHome();
    ASSERT_TRUE(stepUntil(
        [&] {
            auto* play = title().getChildByName("play_btn");
            return play && play->getBounds(nullptr).width > 100;
        },
        400));
    ASSERT_LT(title().currentFrame(), 300) << "still popping in, the title not landed";
    tapOn(homePart("title.play_btn"));
    EXPECT_EQ(game().currentScreen.name, screens::MenuScreen.name);
}

// A key in the intro jumps it to its end too, and the ring it shows is on Play, not on a
// button that happened to be live (Like, which opens a web page).
TEST_F(HomeScreenTest, AKeyDuringTheIntroJumpsItToItsEndWithTheRingOnPlay) {
    using K = runtime::KeyboardEvent;
    for (int key : {K::DOWN, K::RIGHT, K::LEFT, K::UP, K::ENTER, K::M}) {
        SCOPED_TRACE(key);
        restart();
        advance(5600);
        rt().keyDown(key);
        EXPECT_EQ(title().currentFrame(), 325);
        if (key == K::M) continue;
        EXPECT_EQ(rt().focusRing().focused(), &homePart("title.play_btn"));
        rt().keyDown(K::ENTER);
        EXPECT_EQ(game().currentScreen.name, screens::MenuScreen.name) << "Enter taps Play";
        EXPECT_TRUE(platform.openedUrls().empty());
    }
}

// The title is a still screen once it has landed: the cat's tail ends its swing and rests, and
// no frame is drawn until something happens.
TEST_F(HomeScreenTest, OnceTheTitleHasLandedTheScreenHoldsStill) {
    bootToHome();
    testsupport::CountingRenderer screenOut;
    runtime::ChangedFrames shown;
    auto drawnOver = [&](double ms) { return framesDrawnOver(ms, shown, screenOut); };
    EXPECT_GT(drawnOver(8200), 200) << "the intro plays";
    ASSERT_EQ(title().currentFrame(), 325);
    // The count is ignored on purpose, since the next check must start after the tail has come to
    // rest.
    drawnOver(2000);  // the tail's last swing
    EXPECT_EQ(drawnOver(10000), 0);
    rt().pointerDown(400, 250);  // Play, pressed
    EXPECT_EQ(shown.render(rt(), screenOut), 1);
    // The renderer is local to this test, so the art has to let go of it before it is destroyed.
    rt().art().forgetRenderer(&screenOut);
}

TEST_F(HomeScreenTest, StoreOffersAnAdvertThenChangesAtOnce) {
    bootToHome();
    game().changeScreenTo(screens::HomeScreen);  // a later visit starts at "noAnim"
    EXPECT_GE(title().currentFrame(), title().frameOfLabel("noAnim"));
    advance(1000);
    tapOn(homePart("title.store_btn"));
    EXPECT_EQ(game().currentScreen.name, screens::StoreScreen.name);
    EXPECT_TRUE(game().pacing().time1.has_value());
    EXPECT_EQ(meows(), 1);
}

TEST_F(HomeScreenTest, LikeOpensTheMakersPageAndShareChangesNothing) {
    bootToHome();
    tapOn(homePart("fb_like"));
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    // The maker's page on the web: a desktop has no Facebook app for fb:// addresses.
    EXPECT_EQ(platform.openedUrls()[0],
              "https://www.facebook.com/" + lurkpaw::Settings::get().facebookPageId);
    auto* before = screen();
    tapOn(homePart("fb_share"));
    // Stands in for a share that finished: at home it brings no reward, so the second episode
    // stays locked and the stored taps stay at 51.
    game().dispatchEvent(lurkpaw::GameSingleton::DIALOG_SUCCESS);
    EXPECT_EQ(screen(), before);
    EXPECT_FALSE(game().levelController()->getTapsForEpisode(1).has_value());
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
}

}  // namespace
