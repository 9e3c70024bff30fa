/*
 * Forwards the runtime's audio calls to JavaScript functions, using integer ids for sounds and
 * channels, with a negative id meaning none.
 */
#include "platform/web/WebAudio.h"

#include "platform/common/Files.h"

extern "C" {
int lk_audio_load(const char* path);
double lk_audio_length(int sound);
int lk_audio_play(int sound, double startMs, int loops);
void lk_audio_stop(int channel);
void lk_audio_stop_all();
void lk_audio_volume(double volume);
int lk_audio_playing(int channel);
}

namespace platform {

int WebAudio::loadSound(const std::string& path, std::string& error) {
    int id = lk_audio_load(path.c_str());
    if (id >= 0) return id;
    // The file is looked up only after a failure, to tell a missing one from one that would not
    // decode.
    error = "cannot load sound " + path + ": " +
            (fileExists(path) ? "the browser could not decode it" : "No such file");
    return -1;
}

int WebAudio::play(int sound, double startMs, int loops) {
    // The -1 of a failed load can be played harmlessly: nothing starts, and isPlaying answers
    // false for the returned -1.
    return sound < 0 ? -1 : lk_audio_play(sound, startMs, loops);
}

void WebAudio::stop(int channel) {
    lk_audio_stop(channel);
}

void WebAudio::stopAll() {
    lk_audio_stop_all();
}

void WebAudio::setVolume(double volume) {
    lk_audio_volume(volume);
}

bool WebAudio::isPlaying(int channel) const {
    return channel >= 0 && lk_audio_playing(channel) != 0;
}

double WebAudio::lengthMs(int sound) const {
    return sound < 0 ? 0 : lk_audio_length(sound);
}

}  // namespace platform
