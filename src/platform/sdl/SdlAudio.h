#pragma once

// Sound through SDL2_mixer. Short sounds are decoded into memory; long ones (the music) stream. Without a
// usable sound device it falls back to SDL's dummy driver, so sounds still load, play and end on time,
// silently: the game behaves the same with or without speakers.

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/platform/Platform.h"

namespace platform {

class SdlAudio : public runtime::Audio {
public:
    // Initialises SDL's audio subsystem itself (reference-counted, so SDL_Init elsewhere is fine).
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int loadSound(const std::string& path, std::string& error) override;
    // Channel ids are never reused, so a stale id cannot stop or report a later sound.
    int play(int sound, double startMs, int loops) override;
    void stop(int channel) override;
    void stopAll() override;
    void setVolume(double volume) override;
    bool isPlaying(int channel) const override;
    double lengthMs(int sound) const override;

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy"), or "none" when even the dummy
    // driver failed: then sounds load (length 0) but play() returns -1.
    std::string driver() const { return m_driver; }

private:
    struct Playing {
        int id = -1;                   // our channel id, -1 when the mixer channel is free of ours
        Mix_Chunk* trimmed = nullptr;  // a copy starting at startMs, owned here
    };
    bool openDevice();
    void releaseTrimmed(int mixChannel);

    bool m_open = false;
    bool m_audioInit = false;
    std::string m_driver = "none";
    int m_frequency = 0;
    int m_bytesPerFrame = 0;
    int m_volume = MIX_MAX_VOLUME;
    std::vector<Mix_Chunk*> m_sounds;   // by sound id; null when loaded without a device
    std::vector<Playing> m_channels;    // by mixer channel
    std::map<int, int> m_mixChannelOf;  // our channel id -> mixer channel
    int m_nextChannelId = 0;
    // Long sounds (the music) are streamed, decoded as they play, not held whole in memory:
    // SDL_mixer's one music stream, by sound id.
    std::map<int, Mix_Music*> m_musics;
    int m_musicChannel = -1;  // our channel id of the music playing, if any
};

}  // namespace platform
