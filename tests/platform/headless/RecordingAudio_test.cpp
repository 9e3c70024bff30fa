/*
 * Checks the audio backend that plays nothing but logs its calls and keeps track of channels, as
 * other tests rely on that log. Sounds and channels are plain integer ids, with -1 for failure. A
 * channel counts as playing from play() until it is stopped or has to make room for a newer one,
 * since no time passes here. Both the log and the channels are limited in number, which the
 * bounded test measures with the class's own constants.
 */
#include "platform/headless/RecordingAudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

class RecordingAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so the tests of this suite do not
        // share or delete each other's files.
        dir =
            std::filesystem::path(testing::TempDir()) /
            (std::string("recording_audio_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Four bytes are no playable sound, yet loading succeeds: this backend does not decode.
        std::ofstream(dir / "BgSound.ogg") << "OggS";
        std::ofstream(dir / "Meow1.ogg") << "OggS";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    RecordingAudio audio;
    std::string error;
};

TEST_F(RecordingAudioTest, LogsEveryCallInOrder) {
    int bg = audio.loadSound((dir / "BgSound.ogg").string(), error);
    int meow = audio.loadSound((dir / "Meow1.ogg").string(), error);
    ASSERT_GE(bg, 0);
    ASSERT_GE(meow, 0);
    ASSERT_NE(bg, meow);
    int music = audio.play(bg, 0, 100);
    int once = audio.play(meow, 250, 1);
    audio.stop(once);
    audio.setVolume(0);
    audio.setVolume(0.5);
    audio.stopAll();
    // Shows the log format: a load gives the bare file name, plays name the sound and stops the
    // channel, and the start appears only when it is not zero. The ids are inserted from the
    // calls, so their actual values do not matter.
    const std::vector<std::string> want = {
        "load BgSound.ogg",
        "load Meow1.ogg",
        "play " + std::to_string(bg) + " loops=100",
        "play " + std::to_string(meow) + " loops=1 start=250",
        "stop " + std::to_string(once),
        "volume 0",
        "volume 0.5",
        "stopAll",
    };
    EXPECT_EQ(audio.log(), want);
    EXPECT_NE(music, once);
}

TEST_F(RecordingAudioTest, ChannelsPlayUntilStopped) {
    int s = audio.loadSound((dir / "Meow1.ogg").string(), error);
    int a = audio.play(s, 0, 1);
    int b = audio.play(s, 0, 1);
    EXPECT_TRUE(audio.isPlaying(a));
    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
    // Started after the single stop, so that stopAll has two live channels to end.
    int c = audio.play(s, 0, 1);
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(b));
    EXPECT_FALSE(audio.isPlaying(c));
    // A failed play returns -1, and asking about that id is allowed.
    EXPECT_FALSE(audio.isPlaying(-1));
}

// A long soak must not grow the headless audio: the log keeps its newest lines, and a channel
// nobody stops gives way once the mixer's channels are all taken.
TEST_F(RecordingAudioTest, TheLogAndTheChannelsStayBounded) {
    int s = audio.loadSound((dir / "Meow1.ogg").string(), error);
    EXPECT_EQ(audio.soundName(s), "Meow1.ogg");
    // An id that was not handed out gives an empty name.
    EXPECT_EQ(audio.soundName(s + 1), "");
    std::vector<int> channels;
    // With the load before and the volume change after, at least kLogLines + 12 lines are logged.
    // The oldest ones must drop out, the load among them, so the front is a play line. The number
    // of plays must also exceed kChannels, or the indexes below would wrap around.
    for (size_t i = 0; i < RecordingAudio::kLogLines + 10; ++i) channels.push_back(audio.play(s, 0, 1));
    audio.setVolume(0.25);
    auto log = audio.log();
    ASSERT_EQ(log.size(), RecordingAudio::kLogLines);
    EXPECT_EQ(log.back(), "volume 0.25");
    EXPECT_EQ(log.front(), "play " + std::to_string(s) + " loops=1");
    EXPECT_TRUE(audio.isPlaying(channels.back()));
    // The newest kChannels channels survive. This is the oldest of them, and the one started just
    // before it must have given way.
    EXPECT_TRUE(audio.isPlaying(channels[channels.size() - RecordingAudio::kChannels]));
    EXPECT_FALSE(audio.isPlaying(channels[channels.size() - RecordingAudio::kChannels - 1]));
}

TEST_F(RecordingAudioTest, MissingFileFailsNamingIt) {
    std::string missing = (dir / "Nope.ogg").string();
    EXPECT_EQ(audio.loadSound(missing, error), -1);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_EQ(audio.loadSound(dir.string(), error), -1) << "a directory is not a sound";
    // The failed loads above must not have used up an id, so even sound 0 is unknown.
    EXPECT_EQ(audio.play(0, 0, 1), -1) << "nothing was loaded";
}

TEST_F(RecordingAudioTest, LengthIsUnknownUntilSet) {
    int s = audio.loadSound((dir / "BgSound.ogg").string(), error);
    // Zero stands for an unknown length; a test that needs one supplies it with setLength.
    EXPECT_EQ(audio.lengthMs(s), 0);
    audio.setLength(s, 1234.5);
    EXPECT_EQ(audio.lengthMs(s), 1234.5);
}

}  // namespace
}  // namespace platform
