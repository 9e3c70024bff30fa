/*
 * Runs the real mixer backend on SDL's dummy driver, so timing, channels and volume behave as in
 * the game without any sound device. Short WAV tones are generated once per suite, while each test
 * gets its own SdlAudio. Tests play a sound, keep the returned channel id and ask whether it still
 * plays. Since playback advances in real time, endings are awaited with a deadline instead of
 * being expected at an exact moment. The last test repeats the main checks on the game's streamed
 * music.
 */
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace platform {
namespace {

// A mono 16-bit WAV of a quiet tone.
void writeWav(const std::filesystem::path& path, int ms, int rate = 22050) {
    // One frame is one 16-bit sample, as the file is mono: 300 ms at 22050 gives 6615 frames, or
    // 13230 bytes of data.
    int frames = rate * ms / 1000;
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian, and both helpers copy the value as it lies in memory, so this
    // relies on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples, 13266 for the 300 ms tone.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(rate);
    // Bytes per second: with one channel of two bytes, 22050 frames make 44100.
    u32(rate * 2);
    // Bytes per frame, followed by bits per sample. Both must agree with the two bytes written for
    // each frame below.
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (int i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.1))));
}

class SdlAudioTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to happen before the first SdlAudio is built. The fixture creates it as a member for
        // each test, after this suite set-up has run.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // One folder per process: ctest runs each test of the suite as a process of its own, in parallel.
        dir = std::filesystem::path(testing::TempDir()) / ("sdl_audio_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        writeWav(dir / "tone300.wav", 300);
        writeWav(dir / "tone100.wav", 100);
        std::ofstream(dir / "junk.ogg") << "not a sound";
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value. After a
    // failure the caller gets the negative id.
    int load(const char* name) {
        std::string error;
        int id = audio.loadSound((dir / name).string(), error);
        EXPECT_GE(id, 0) << error;
        return id;
    }
    // Waits, with a generous limit, for the mixer to finish a channel.
    bool endsWithin(int channel, int ms) {
        // The limit is consulted only while the channel still plays, so a slow machine makes the
        // test longer rather than failing it, up to the deadline. The steady clock is not affected
        // by changes to the system time.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (audio.isPlaying(channel)) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Static because the suite set-up fills it before any fixture object exists; the tests of one
    // process share it.
    static inline std::filesystem::path dir;
    SdlAudio audio;
};

TEST_F(SdlAudioTest, OpensTheDummyDriverAndMeasuresSounds) {
    EXPECT_EQ(audio.driver(), "dummy");
    int s = load("tone300.wav");
    // Allows 2 ms, as conversion to the mixer's own format may shift the length slightly.
    EXPECT_NEAR(audio.lengthMs(s), 300, 2);
    // Ids that were not handed out have length 0 instead of causing an error.
    EXPECT_EQ(audio.lengthMs(s + 1), 0);
    EXPECT_EQ(audio.lengthMs(-1), 0);
}

TEST_F(SdlAudioTest, LoadFailuresNameTheFile) {
    for (const char* name : {"missing.ogg", "junk.ogg"}) {
        std::string error, path = (dir / name).string();
        EXPECT_EQ(audio.loadSound(path, error), -1) << name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST_F(SdlAudioTest, PlaysOnceForZeroOrOneLoopsThenEnds) {
    int s = load("tone100.wav");
    // Both values mean a single pass; neither may loop on or stay silent.
    for (int loops : {0, 1}) {
        int ch = audio.play(s, 0, loops);
        ASSERT_GE(ch, 0);
        EXPECT_TRUE(audio.isPlaying(ch));
        EXPECT_TRUE(endsWithin(ch, 3000)) << "loops=" << loops << " kept playing";
    }
}

TEST_F(SdlAudioTest, StopsOnlyItsOwnChannel) {
    int s = load("tone300.wav");
    // A hundred loops of 300 ms last 30 seconds, so a channel found silent was stopped and did not
    // just run out.
    int a = audio.play(s, 0, 100);
    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    // b most likely reuses a's mixer channel: the old id must not reach it.
    int b = audio.play(s, 0, 100);
    ASSERT_GE(b, 0);
    // Ids must differ even when the mixer channel beneath is the same, or stopping a again would
    // silence b.
    EXPECT_NE(a, b);
    audio.stop(a);
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
    int c = audio.play(s, 0, 100);
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(b));
    EXPECT_FALSE(audio.isPlaying(c));
    audio.stop(12345);  // unknown ids are ignored
}

TEST_F(SdlAudioTest, LoopsAndStartOffsetSetHowLongAChannelPlays) {
    int s = load("tone300.wav");
    // 400 ms lies beyond the 300 ms of the tone, so there is nothing to play and no channel is
    // given.
    EXPECT_EQ(audio.play(s, 400, 1), -1) << "starts after the end";
    // Started together: 600 ms, 300 ms and 100 ms of sound, so they must end in this order.
    int twice = audio.play(s, 0, 2);
    int once = audio.play(s, 0, 1);
    int tail = audio.play(s, 200, 1);
    ASSERT_GE(twice, 0);
    ASSERT_GE(once, 0);
    ASSERT_GE(tail, 0);
    // Waits for the shortest first, so each check that follows sees only the longer ones still
    // running.
    ASSERT_TRUE(endsWithin(tail, 3000));
    EXPECT_TRUE(audio.isPlaying(once));
    EXPECT_TRUE(audio.isPlaying(twice));
    ASSERT_TRUE(endsWithin(once, 3000));
    EXPECT_TRUE(audio.isPlaying(twice));
    EXPECT_TRUE(endsWithin(twice, 3000));
    EXPECT_GE(audio.play(s, 200, 1), 0) << "a channel freed of a trimmed copy plays again";
}

TEST_F(SdlAudioTest, VolumeReachesPlayingAndLaterChannels) {
    int s = load("tone300.wav");
    int first = audio.play(s, 0, 100);
    audio.setVolume(0.5);
    // A volume of -1 only queries, and channel -1 gives the average over all mixer channels. Half
    // of the maximum of 128 is 64.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);
    int second = audio.play(s, 0, 100);
    ASSERT_GE(second, 0);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);
    // Values above 1 are capped at the mixer's maximum.
    audio.setVolume(2);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
    audio.setVolume(0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    EXPECT_TRUE(audio.isPlaying(first)) << "muting does not stop";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The music is streamed (decoded as it plays), yet it measures, plays, stops and mutes like a
// short sound, and a short sound plays beside it.
TEST_F(SdlAudioTest, TheLongMusicStreamsAndBehavesLikeAnySound) {
    std::string error;
    // The macro must expand to a string literal, because it is joined to the path by plain literal
    // concatenation.
    int music = audio.loadSound(LURKPAW_ASSETS_DIR "/sound/BgSound.ogg", error);
    ASSERT_GE(music, 0) << error;
    // About 32 seconds, give or take 1.5; the check is meant to catch a missing or wildly wrong
    // length, not to fix the exact one.
    EXPECT_NEAR(audio.lengthMs(music), 32000, 1500);
    int ch = audio.play(music, 0, 100);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(audio.isPlaying(ch));
    int tone = audio.play(load("tone100.wav"), 0, 1);
    EXPECT_GE(tone, 0);
    EXPECT_NE(tone, ch);
    audio.setVolume(0);
    EXPECT_TRUE(audio.isPlaying(ch)) << "muted is still playing";
    audio.stop(ch);
    EXPECT_FALSE(audio.isPlaying(ch));
    // Starts one second in, so a streamed sound must accept an offset too.
    int again = audio.play(music, 1000, 1);
    EXPECT_NE(again, ch) << "channel ids are never reused";
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(again));
}

}  // namespace
}  // namespace platform
