/*
 * Boots the game, waits for the title to land, opens the about screen by its button and checks the
 * texts shown there and both ways back home. Parts are looked up in whichever screen is current,
 * so openAbout has to come before reading a text.
 */
#include "game/screens/AboutScreen.h"

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "game/app/Version.h"
#include "runtime/display/TextField.h"
#include "support/GameFixture.h"

namespace {

namespace screens = lurkpaw::screens;

class AboutScreenTest : public testsupport::GameFixture {
protected:
    void openAbout() {
        boot();
        advance(5100 + 8200);  // the title has landed
        tapOn(part("about_btn"));
        ASSERT_EQ(screenClass(), "AboutScreen");
    }
    runtime::DisplayObject& part(const std::string& path) {
        // The cast is to a reference, so a screen that is not a clip throws and fails the test.
        return *dynamic_cast<runtime::MovieClip&>(*screen()).child(path);
    }
    std::string text(const std::string& path) { return dynamic_cast<runtime::TextField&>(part(path)).text(); }
};

TEST_F(AboutScreenTest, ShowsTheBuildsVersionAndWhereTheProgressIsKept) {
    EXPECT_STREQ(lurkpaw::kVersion, LURKPAW_VERSION) << "the version shown is the build's";
    openAbout();
    EXPECT_EQ(text("version"), std::string("Version ") + LURKPAW_VERSION);
    EXPECT_EQ(text("store_path"), dataDir + "/lpw2.json");
}

TEST_F(AboutScreenTest, ItsHomeButtonAndTheBackKeyLeadHome) {
    openAbout();
    tapOn(part("home_btn"));
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_FALSE(game().pacing().time1.has_value()) << "no advert on the way";

    // Looked up afresh: part() now searches the home screen, not the about screen just left.
    tapOn(part("about_btn"));
    ASSERT_EQ(screenClass(), "AboutScreen");
    back();
    EXPECT_EQ(screenClass(), "HomeScreen");
    EXPECT_FALSE(main().child("rate_exit")->visible) << "home first, not the question to leave";
}

}  // namespace
