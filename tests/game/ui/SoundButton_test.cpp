/*
 * Boots the home screen and toggles the sound with the speaker button or the M key, then checks
 * that every trace of the choice agrees. A toggle shows in the clip's frame (1 on, 2 off), in
 * whether the music plays, and in prefs.json under the test's data directory. The choice lives
 * apart from the game's progress store, so the tests also check that neither disturbs the other.
 * Restarting on the same data directory shows what survives a run.
 */
#include "game/ui/SoundButton.h"

#include <algorithm>
#include <fstream>

#include "game/app/GameSingleton.h"
#include "game/app/Main.h"
#include "support/GameFixture.h"

namespace {

class SoundToggleTest : public testsupport::GameFixture {
protected:
    void bootHome() {
        boot(testsupport::FixtureScene::bindToShippedLevels);
        advance(5100);
    }
    // Gives null when the child is missing or is no MovieClip. Call it again after a restart,
    // because a pointer from the earlier run belongs to the old screen.
    runtime::MovieClip* speaker() {
        return dynamic_cast<runtime::MovieClip*>(
            static_cast<runtime::MovieClip*>(screen())->child("sound_btn"));
    }
    // Matches by prefix, so "Meow" counts each logged line that starts with "play Meow", whatever
    // follows.
    int played(const std::string& what) {
        auto log = audioLog();
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const std::string& l) { return l.rfind("play " + what, 0) == 0; }));
    }
    // A file that cannot be opened reads as an empty string, which matches neither expected JSON
    // text.
    std::string prefs() {
        std::ifstream in(dataDir + "/prefs.json");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(SoundToggleTest, TheSpeakerSilencesMusicAndMeowsAndIsRememberedAcrossRuns) {
    bootHome();
    auto* s = speaker();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->currentFrame(), 1);
    EXPECT_TRUE(main().musicPlaying());
    // Taken before the tap to show that pressing the speaker does not count as a click in the
    // game.
    double before = game().clickCount;
    ASSERT_TRUE(tapReachable(*s));
    EXPECT_EQ(s->currentFrame(), 2);
    EXPECT_FALSE(main().musicPlaying());
    EXPECT_EQ(prefs(), R"({"sound":false})");
    EXPECT_EQ(game().clickCount, before);

    game().startFromEpisode(0);
    // The baseline comes after the episode has started, so only a meow caused by the tap below
    // could raise the count.
    int meows = played("Meow");
    tap(400, 240);  // the stand-in scene finds its cat and meows
    EXPECT_EQ(played("Meow"), meows) << "no meow while the sound is off";

    restart(testsupport::FixtureScene::bindToShippedLevels);
    advance(5100);
    EXPECT_FALSE(game().soundOn());
    EXPECT_FALSE(main().musicPlaying()) << "the music waits for the sound";
    EXPECT_EQ(speaker()->currentFrame(), 2);
    ASSERT_TRUE(tapReachable(*speaker()));
    EXPECT_TRUE(main().musicPlaying());
    EXPECT_EQ(prefs(), R"({"sound":true})");
    EXPECT_EQ(storedKeyValue().count("sound"), 0u) << "not a progress key";
}

TEST_F(SoundToggleTest, TheMKeyTogglesAndEverySpeakerOnShowFollows) {
    bootHome();
    // The same clip is kept through both key presses: it has to change frame itself, without the
    // screen being rebuilt.
    auto* s = speaker();
    rt().keyDown(runtime::KeyboardEvent::M);
    EXPECT_FALSE(game().soundOn());
    EXPECT_EQ(s->currentFrame(), 2);
    rt().keyDown(runtime::KeyboardEvent::M);
    EXPECT_TRUE(game().soundOn());
    EXPECT_EQ(s->currentFrame(), 1);
}

// Muting in the background works on top of the player's choice, and undoes only itself.
TEST_F(SoundToggleTest, BackgroundMutingStaysIndependent) {
    bootHome();
    // The player turns the sound off first, so a resume that simply restarted the music would be
    // caught.
    ASSERT_TRUE(tapReachable(*speaker()));
    rt().deactivate();
    rt().activate();
    EXPECT_FALSE(main().musicPlaying()) << "coming back does not turn the sound on";
}

TEST_F(SoundToggleTest, ADamagedPreferencesFileIsIgnoredAndTheProgressStoreUntouched) {
    boot(testsupport::FixtureScene::bindToShippedLevels);
    advance(5100);
    auto progress = storedKeyValue();
    shutdown();
    // Written between shutdown and restart, so the next start is the one that meets the damaged
    // text.
    std::ofstream(dataDir + "/prefs.json") << "{not json";
    restart(testsupport::FixtureScene::bindToShippedLevels);
    advance(5100);
    EXPECT_TRUE(game().soundOn());
    EXPECT_EQ(storedKeyValue(), progress);
}

}  // namespace
