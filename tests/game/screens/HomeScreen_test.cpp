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
        ASSERT_EQ(screenClass(), "HomeScreen");
    }
    runtime::MovieClip& title() {
        return *static_cast<runtime::MovieClip*>(static_cast<runtime::MovieClip*>(screen())->child("title"));
    }
    runtime::DisplayObject& homePart(const std::string& path) {
        return *static_cast<runtime::MovieClip*>(screen())->child(path);
    }
    int meows() {
        int n = 0;
        for (auto& l : audioLog()) n += l.rfind("play Meow", 0) == 0;
        return n;
    }
};

TEST_F(HomeScreenTest, PlayIsDeadUntilTheTitleStopsOnItsLastFrame) {
    bootToHome();
    EXPECT_LT(title().currentFrame(), 10) << "the first home screen plays the whole intro";
    advance(7000);
    ASSERT_LT(title().currentFrame(), 325);
    tap(400, 250);
    EXPECT_EQ(screenClass(), "HomeScreen");
    advance(1500);
    ASSERT_EQ(title().currentFrame(), 325);
    EXPECT_FALSE(title().isPlaying());
    tapOn(homePart("title.play_btn"));
    EXPECT_EQ(game().currentScreen.name, screens::MenuScreen.name);
    EXPECT_EQ(meows(), 1);
    EXPECT_FALSE(game().pacing().time1.has_value()) << "Play offers no advert";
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
    drawnOver(2000);  // the tail's last swing
    EXPECT_EQ(drawnOver(10000), 0);
    rt().pointerDown(400, 250);  // Play, pressed
    EXPECT_EQ(shown.render(rt(), screenOut), 1);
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
    game().dispatchEvent(lurkpaw::GameSingleton::DIALOG_SUCCESS);
    EXPECT_EQ(screen(), before);
    EXPECT_FALSE(game().levelController()->getTapsForEpisode(1).has_value());
    EXPECT_EQ(storedKeyValue()["ep_taps"], nlohmann::json::parse("[51]"));
}

}  // namespace
