#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kMixChannels = 32;
// Files above this size are music: streamed rather than decoded whole at start.
constexpr long kStreamAbove = 256 * 1024;

}  // namespace

SdlAudio::SdlAudio() {
    m_open = openDevice();
    if (m_open) {
        const char* driver = SDL_GetCurrentAudioDriver();
        m_driver = driver ? driver : "unknown";
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&m_frequency, &format, &channels);
        m_bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        Mix_AllocateChannels(kMixChannels);
        Mix_Volume(-1, m_volume);
    } else {
        std::fprintf(stderr, "audio: no sound device or dummy driver (%s); sounds will not play\n",
                     SDL_GetError());
    }
    m_channels.resize(kMixChannels);
}

bool SdlAudio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // No audio back end at all: the dummy driver is never picked unless asked for by name.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (rc != 0) return false;
    }
    m_audioInit = true;
    // Ogg decoding for Mix_LoadWAV; harmless if the library is built in or missing.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) == 0) return true;
    // A back end that starts but has no device behind it (a server without a sound card). The dummy
    // driver consumes samples in real time, so channels still end when the sound would have.
    if (SDL_AudioInit("dummy") != 0) return false;
    return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) == 0;
}

SdlAudio::~SdlAudio() {
    if (m_open) {
        Mix_HaltChannel(-1);
        for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) releaseTrimmed(ch);
        for (Mix_Chunk* chunk : m_sounds)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_HaltMusic();
        for (auto& [id, music] : m_musics) Mix_FreeMusic(music);
        Mix_CloseAudio();
    }
    if (m_audioInit) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudio::loadSound(const std::string& path, std::string& error) {
    if (!m_open) {
        // Still tell a missing file from a present one, as with a device.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) {
            error = "cannot load sound " + path + ": " + SDL_GetError();
            return -1;
        }
        SDL_RWclose(file);
        m_sounds.push_back(nullptr);
        return static_cast<int>(m_sounds.size()) - 1;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = "cannot load sound " + path + ": " + SDL_GetError();
        return -1;
    }
    if (SDL_RWsize(file) > kStreamAbove) {
        SDL_RWclose(file);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            error = "cannot load sound " + path + ": " + Mix_GetError();
            return -1;
        }
        m_sounds.push_back(nullptr);
        int id = static_cast<int>(m_sounds.size()) - 1;
        m_musics[id] = music;
        return id;
    }
    // We close the file ourselves: SDL_mixer 2.6 leaks it when a file is shorter than its header.
    // The chunk is fully decoded by then.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!chunk) {
        error = "cannot load sound " + path + ": " + Mix_GetError();
        return -1;
    }
    m_sounds.push_back(chunk);
    return static_cast<int>(m_sounds.size()) - 1;
}

void SdlAudio::releaseTrimmed(int mixChannel) {
    Playing& p = m_channels[mixChannel];
    if (p.trimmed) Mix_FreeChunk(p.trimmed);
    p.trimmed = nullptr;
}

int SdlAudio::play(int sound, double startMs, int loops) {
    if (auto m = m_musics.find(sound); m_open && m != m_musics.end()) {
        if (Mix_PlayMusic(m->second, std::max(loops, 1)) < 0) return -1;
        if (startMs > 0) Mix_SetMusicPosition(startMs / 1000.0);
        Mix_VolumeMusic(m_volume);
        m_musicChannel = m_nextChannelId++;
        return m_musicChannel;
    }
    if (!m_open || sound < 0 || sound >= static_cast<int>(m_sounds.size()) || !m_sounds[sound]) return -1;
    Mix_Chunk* chunk = m_sounds[sound];
    // Pick the channel first so its volume is right from the first sample.
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= static_cast<int>(m_channels.size())) return -1;

    Mix_Chunk* trimmed = nullptr;
    if (startMs > 0) {
        // Each loop restarts at startMs, so the chunk itself must start there: a private copy.
        auto skip =
            static_cast<Uint32>(startMs * m_frequency / 1000.0) * static_cast<Uint32>(m_bytesPerFrame);
        if (skip >= chunk->alen) return -1;
        trimmed = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        Uint8* samples = static_cast<Uint8*>(SDL_malloc(chunk->alen - skip));
        if (!trimmed || !samples) {
            SDL_free(trimmed);
            SDL_free(samples);
            return -1;
        }
        std::memcpy(samples, chunk->abuf + skip, chunk->alen - skip);
        *trimmed = {1, samples, chunk->alen - skip, chunk->volume};  // allocated: Mix_FreeChunk frees both
        chunk = trimmed;
    }

    Playing& slot = m_channels[ch];
    m_mixChannelOf.erase(slot.id);
    slot.id = -1;
    releaseTrimmed(ch);
    Mix_Volume(ch, m_volume);
    // Mix_PlayChannel counts repeats after the first play.
    if (Mix_PlayChannel(ch, chunk, std::max(loops, 1) - 1) < 0) {
        if (trimmed) Mix_FreeChunk(trimmed);
        return -1;
    }
    int id = m_nextChannelId++;
    slot = {id, trimmed};
    m_mixChannelOf[id] = ch;
    return id;
}

void SdlAudio::stop(int channel) {
    if (channel >= 0 && channel == m_musicChannel) {
        Mix_HaltMusic();
        m_musicChannel = -1;
        return;
    }
    auto it = m_mixChannelOf.find(channel);
    if (it == m_mixChannelOf.end()) return;
    int ch = it->second;
    m_mixChannelOf.erase(it);
    if (m_channels[ch].id != channel) return;
    Mix_HaltChannel(ch);  // synchronous: the mixer no longer reads the chunk afterwards
    m_channels[ch].id = -1;
    releaseTrimmed(ch);
}

void SdlAudio::stopAll() {
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    m_musicChannel = -1;
    for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) {
        m_channels[ch].id = -1;
        releaseTrimmed(ch);
    }
    m_mixChannelOf.clear();
}

void SdlAudio::setVolume(double volume) {
    m_volume = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    if (m_open) {
        Mix_Volume(-1, m_volume);
        Mix_VolumeMusic(m_volume);
    }
}

bool SdlAudio::isPlaying(int channel) const {
    if (channel >= 0 && channel == m_musicChannel) return Mix_PlayingMusic() != 0;
    auto it = m_mixChannelOf.find(channel);
    if (it == m_mixChannelOf.end()) return false;
    return m_channels[it->second].id == channel && Mix_Playing(it->second) != 0;
}

double SdlAudio::lengthMs(int sound) const {
    if (auto m = m_musics.find(sound); m != m_musics.end())
        return std::max(0.0, Mix_MusicDuration(m->second) * 1000.0);
    if (sound < 0 || sound >= static_cast<int>(m_sounds.size()) || !m_sounds[sound] || m_bytesPerFrame <= 0)
        return 0;
    return m_sounds[sound]->alen * 1000.0 / (static_cast<double>(m_frequency) * m_bytesPerFrame);
}

}  // namespace platform
