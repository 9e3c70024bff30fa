#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#ifndef LURKPAW_SDL_MIXER_LIBRARY
#define LURKPAW_SDL_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace platform {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kMixChannels = 32;
// Files above this size are music: streamed rather than decoded whole.
constexpr long kStreamAbove = 256 * 1024;

// SDL_mixer is loaded when sound starts, not with the program: it brings some forty libraries
// (decoders, a synthesiser and theirs) that the first frame does not need.
struct Mixer {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_SetMusicPosition) SetMusicPosition = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_MusicDuration) MusicDuration = nullptr;
};

template <class F>
bool bind(void* lib, F& fn, const char* name) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return fn != nullptr;
}

// Null when the library or one of its functions is missing (reported once).
const Mixer* mixer() {
    static const Mixer* loaded = []() -> const Mixer* {
        static Mixer m;
        void* lib = SDL_LoadObject(LURKPAW_SDL_MIXER_LIBRARY);
        if (!lib) lib = SDL_LoadObject("libSDL2_mixer.so");  // a build of its own, unversioned
        const bool ok =
            lib && bind(lib, m.Init, "Mix_Init") && bind(lib, m.Quit, "Mix_Quit") &&
            bind(lib, m.OpenAudio, "Mix_OpenAudio") && bind(lib, m.CloseAudio, "Mix_CloseAudio") &&
            bind(lib, m.QuerySpec, "Mix_QuerySpec") &&
            bind(lib, m.AllocateChannels, "Mix_AllocateChannels") && bind(lib, m.Volume, "Mix_Volume") &&
            bind(lib, m.HaltChannel, "Mix_HaltChannel") && bind(lib, m.FreeChunk, "Mix_FreeChunk") &&
            bind(lib, m.HaltMusic, "Mix_HaltMusic") && bind(lib, m.FreeMusic, "Mix_FreeMusic") &&
            bind(lib, m.LoadMUS, "Mix_LoadMUS") && bind(lib, m.LoadWAV_RW, "Mix_LoadWAV_RW") &&
            bind(lib, m.PlayMusic, "Mix_PlayMusic") &&
            bind(lib, m.SetMusicPosition, "Mix_SetMusicPosition") &&
            bind(lib, m.VolumeMusic, "Mix_VolumeMusic") &&
            bind(lib, m.GroupAvailable, "Mix_GroupAvailable") &&
            bind(lib, m.PlayChannel, "Mix_PlayChannel") && bind(lib, m.Playing, "Mix_Playing") &&
            bind(lib, m.PlayingMusic, "Mix_PlayingMusic") && bind(lib, m.MusicDuration, "Mix_MusicDuration");
        if (!ok)
            std::fprintf(stderr, "audio: cannot load SDL_mixer (%s); sounds will not play\n", SDL_GetError());
        return ok ? &m : nullptr;
    }();
    return loaded;
}

const Mixer& mix() {
    return *mixer();  // only called once the device is open, so the library is there
}

bool looksLikeSound(SDL_RWops* file) {
    char magic[4] = {};
    bool known = SDL_RWread(file, magic, 1, 4) == 4 &&
                 (std::memcmp(magic, "OggS", 4) == 0 || std::memcmp(magic, "RIFF", 4) == 0);
    SDL_RWseek(file, 0, RW_SEEK_SET);
    return known;
}

}  // namespace

SdlAudio::SdlAudio(bool startNow) {
    m_channels.resize(kMixChannels);
    if (startNow) start();
}

void SdlAudio::start() {
    if (m_started) return;
    m_started = true;
    m_open = mixer() && openDevice();
    if (m_open) {
        const char* driver = SDL_GetCurrentAudioDriver();
        m_driver = driver ? driver : "unknown";
        Uint16 format = 0;
        int channels = 0;
        mix().QuerySpec(&m_frequency, &format, &channels);
        m_bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        mix().AllocateChannels(kMixChannels);
        mix().Volume(-1, m_volume);
    } else if (mixer()) {
        std::fprintf(stderr, "audio: no sound device or dummy driver (%s); sounds will not play\n",
                     SDL_GetError());
    }
    if (auto w = std::exchange(m_waiting, std::nullopt)) {
        Mix_Music* m = m_open ? music(w->sound) : nullptr;
        if (!m || playMusic(m, w->startMs, w->loops, w->channel) < 0) m_musicChannel = -1;
    }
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
    mix().Init(MIX_INIT_OGG);
    if (mix().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) == 0) return true;
    // A back end that starts but has no device behind it (a server without a sound card). The dummy
    // driver consumes samples in real time, so channels still end when the sound would have.
    if (SDL_AudioInit("dummy") != 0) return false;
    return mix().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) == 0;
}

SdlAudio::~SdlAudio() {
    if (m_open) {
        mix().HaltChannel(-1);
        for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) releaseTrimmed(ch);
        for (Mix_Chunk* c : m_sounds)
            if (c) mix().FreeChunk(c);
        mix().HaltMusic();
        for (auto& [id, m] : m_musics) mix().FreeMusic(m);
        mix().CloseAudio();
    }
    if (m_audioInit) {
        mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudio::loadSound(const std::string& path, std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = "cannot load sound " + path + ": " + SDL_GetError();
        return -1;
    }
    const bool known = looksLikeSound(file);
    const bool isLong = SDL_RWsize(file) > kStreamAbove;
    // A file that looks like Ogg or WAV is opened when it first plays, not at start: the game names
    // its sounds long before it needs them. Anything else is tried now, so that a file that is no
    // sound at all is reported here.
    if (!known) start();
    const int id = static_cast<int>(m_sounds.size());
    if (!m_open && m_started) {
        // No device: still tell a missing file from a present one, as with a device.
        SDL_RWclose(file);
        m_sounds.push_back(nullptr);
        return id;
    }
    if (isLong) {
        SDL_RWclose(file);
        m_sounds.push_back(nullptr);
        m_musicFiles[id] = path;
        if (!known && !music(id)) {
            m_sounds.pop_back();
            m_musicFiles.erase(id);
            error = "cannot load sound " + path + ": " + SDL_GetError();
            return -1;
        }
        return id;
    }
    if (known) {
        SDL_RWclose(file);
        m_sounds.push_back(nullptr);
        m_pending[id] = path;
        return id;
    }
    Mix_Chunk* c = decode(file, path, error);
    if (!c) return -1;
    m_sounds.push_back(c);
    return id;
}

Mix_Chunk* SdlAudio::decode(SDL_RWops* file, const std::string& path, std::string& error) const {
    // We close the file ourselves: SDL_mixer 2.6 leaks it when a file is shorter than its header.
    // The chunk is fully decoded by then.
    Mix_Chunk* c = mix().LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!c) error = "cannot load sound " + path + ": " + SDL_GetError();
    return c;
}

Mix_Chunk* SdlAudio::chunk(int sound) const {
    if (!m_open || sound < 0 || sound >= static_cast<int>(m_sounds.size())) return nullptr;
    auto p = m_pending.find(sound);
    if (p != m_pending.end()) {
        std::string error, path = p->second;
        m_pending.erase(p);
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) error = "cannot load sound " + path + ": " + SDL_GetError();
        m_sounds[sound] = file ? decode(file, path, error) : nullptr;
        if (!m_sounds[sound]) std::fprintf(stderr, "audio: %s\n", error.c_str());
    }
    return m_sounds[sound];
}

Mix_Music* SdlAudio::music(int sound) const {
    if (auto m = m_musics.find(sound); m != m_musics.end()) return m->second;
    auto f = m_musicFiles.find(sound);
    if (!m_open || f == m_musicFiles.end()) return nullptr;
    std::string path = f->second;
    m_musicFiles.erase(f);
    Mix_Music* m = mix().LoadMUS(path.c_str());
    if (!m) {
        std::fprintf(stderr, "audio: cannot load sound %s: %s\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    m_musics[sound] = m;
    return m;
}

void SdlAudio::releaseTrimmed(int mixChannel) {
    Playing& p = m_channels[mixChannel];
    if (p.trimmed) mix().FreeChunk(p.trimmed);
    p.trimmed = nullptr;
}

int SdlAudio::playMusic(Mix_Music* m, double startMs, int loops, int channel) {
    if (mix().PlayMusic(m, std::max(loops, 1)) < 0) return -1;
    if (startMs > 0) mix().SetMusicPosition(startMs / 1000.0);
    mix().VolumeMusic(m_volume);
    m_musicChannel = channel;
    return channel;
}

int SdlAudio::play(int sound, double startMs, int loops) {
    if (isMusic(sound)) {
        if (!m_started) {
            // Before the device opens the music waits, and starts with it.
            m_waiting = Waiting{sound, m_nextChannelId++, loops, startMs};
            m_musicChannel = m_waiting->channel;
            return m_musicChannel;
        }
        Mix_Music* m = music(sound);
        return m ? playMusic(m, startMs, loops, m_nextChannelId++) : -1;
    }
    start();
    Mix_Chunk* c = chunk(sound);
    if (!c) return -1;
    // Pick the channel first so its volume is right from the first sample.
    int ch = mix().GroupAvailable(-1);
    if (ch < 0 || ch >= static_cast<int>(m_channels.size())) return -1;

    Mix_Chunk* trimmed = nullptr;
    if (startMs > 0) {
        // Each loop restarts at startMs, so the chunk itself must start there: a private copy.
        auto skip =
            static_cast<Uint32>(startMs * m_frequency / 1000.0) * static_cast<Uint32>(m_bytesPerFrame);
        if (skip >= c->alen) return -1;
        trimmed = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
        Uint8* samples = static_cast<Uint8*>(SDL_malloc(c->alen - skip));
        if (!trimmed || !samples) {
            SDL_free(trimmed);
            SDL_free(samples);
            return -1;
        }
        std::memcpy(samples, c->abuf + skip, c->alen - skip);
        *trimmed = {1, samples, c->alen - skip, c->volume};  // allocated: Mix_FreeChunk frees both
        c = trimmed;
    }

    Playing& slot = m_channels[ch];
    m_mixChannelOf.erase(slot.id);
    slot.id = -1;
    releaseTrimmed(ch);
    mix().Volume(ch, m_volume);
    // Mix_PlayChannel counts repeats after the first play.
    if (mix().PlayChannel(ch, c, std::max(loops, 1) - 1) < 0) {
        if (trimmed) mix().FreeChunk(trimmed);
        return -1;
    }
    int id = m_nextChannelId++;
    slot = {id, trimmed};
    m_mixChannelOf[id] = ch;
    return id;
}

void SdlAudio::stop(int channel) {
    if (channel >= 0 && channel == m_musicChannel) {
        m_waiting.reset();
        if (m_open) mix().HaltMusic();
        m_musicChannel = -1;
        return;
    }
    auto it = m_mixChannelOf.find(channel);
    if (it == m_mixChannelOf.end()) return;
    int ch = it->second;
    m_mixChannelOf.erase(it);
    if (m_channels[ch].id != channel) return;
    mix().HaltChannel(ch);  // synchronous: the mixer no longer reads the chunk afterwards
    m_channels[ch].id = -1;
    releaseTrimmed(ch);
}

void SdlAudio::stopAll() {
    m_waiting.reset();
    if (m_open) {
        mix().HaltChannel(-1);
        mix().HaltMusic();
    }
    m_musicChannel = -1;
    for (int ch = 0; ch < static_cast<int>(m_channels.size()); ++ch) {
        m_channels[ch].id = -1;
        if (m_open) releaseTrimmed(ch);
    }
    m_mixChannelOf.clear();
}

void SdlAudio::setVolume(double volume) {
    m_volume = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    if (m_open) {
        mix().Volume(-1, m_volume);
        mix().VolumeMusic(m_volume);
    }
}

bool SdlAudio::isPlaying(int channel) const {
    if (channel >= 0 && channel == m_musicChannel) return m_waiting || (m_open && mix().PlayingMusic() != 0);
    auto it = m_mixChannelOf.find(channel);
    if (it == m_mixChannelOf.end()) return false;
    return m_channels[it->second].id == channel && mix().Playing(it->second) != 0;
}

double SdlAudio::lengthMs(int sound) const {
    const_cast<SdlAudio*>(this)->start();  // a length needs the decoder
    if (Mix_Music* m = music(sound)) return std::max(0.0, mix().MusicDuration(m) * 1000.0);
    Mix_Chunk* c = chunk(sound);
    if (!c || m_bytesPerFrame <= 0) return 0;
    return c->alen * 1000.0 / (static_cast<double>(m_frequency) * m_bytesPerFrame);
}

}  // namespace platform
