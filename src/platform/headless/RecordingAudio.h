#pragma once

// Audio for headless runs and tests: no device, every call written down as a line. A soak plays
// for millions of inputs, so only the newest lines and channels are kept.

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/platform/Platform.h"

namespace platform {

class RecordingAudio : public runtime::Audio {
public:
    // Fails, like the real one, when the file cannot be opened. Logs "load <file name>".
    int loadSound(const std::string& path, std::string& error) override;
    // Logs "play <sound> loops=<loops>", plus " start=<ms>" when not from the start.
    int play(int sound, double startMs, int loops) override;
    void stop(int channel) override;         // "stop <channel>"
    void stopAll() override;                 // "stopAll"
    void setVolume(double volume) override;  // "volume <value>"
    // There is no clock here: a channel plays until it is stopped, or until kChannels newer
    // ones have started (a device's mixer would long have finished it).
    bool isPlaying(int channel) const override;
    double lengthMs(int sound) const override;

    void setLength(int sound, double ms) { m_lengths[sound] = ms; }
    // The newest kLogLines calls, oldest first.
    std::vector<std::string> log() const { return {m_log.begin(), m_log.end()}; }
    void clearLog() { m_log.clear(); }
    // The file name a sound id was loaded from ("" for none).
    std::string soundName(int sound) const;

    static constexpr size_t kLogLines = 10000;
    static constexpr size_t kChannels = 32;
    double volume() const { return m_volume; }

private:
    void note(std::string line);

    std::deque<std::string> m_log;
    std::vector<std::string> m_names;  // by sound id
    std::map<int, double> m_lengths;
    std::set<int> m_playing;
    int m_nextChannel = 0;
    double m_volume = 1;
};

}  // namespace platform
