#pragma once

#include <memory>
#include <string>

namespace runtime {

// A playing sound; stopping it twice is harmless.
class SoundChannel {
public:
    SoundChannel(int channel, std::string name) : m_channel(channel), m_name(std::move(name)) {}
    void stop();
    bool playing() const;

private:
    int m_channel;
    std::string m_name;
};

// A library sound by name. A sound whose file is missing plays as silence (reported once).
class Sound {
public:
    explicit Sound(std::string libraryName);
    // Plays from startMs; loops is the number of plays in all (0 and 1: once).
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0);
    double lengthMs() const;
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    int m_id = -1;
};

// Every channel at once.
struct SoundMixer {
    static void stopAll();
    static double volume();
    static void setVolume(double v);
};

}  // namespace runtime
