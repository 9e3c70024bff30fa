/*
 * Stands in for a sound device by writing calls to a bounded log and keeping just enough state to
 * answer queries. Loading a sound appends its file name to a list, and the index there is the id
 * that play checks and soundName looks up. play hands out channel numbers, which stop and
 * isPlaying take.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Shortest text that reads back as the same number: "0", "0.5", "250".
std::string number(double v) {
    std::ostringstream out;
    out.precision(15);
    out << v;
    return out.str();
}

}  // namespace

void RecordingAudio::note(std::string line) {
    m_log.push_back(std::move(line));
    if (m_log.size() > kLogLines) m_log.pop_front();
}

std::string RecordingAudio::soundName(int sound) const {
    return sound >= 0 && sound < static_cast<int>(m_names.size()) ? m_names[sound] : "";
}

int RecordingAudio::loadSound(const std::string& path, std::string& error) {
    // The file name alone, so logs do not depend on where the assets live.
    std::string name = std::filesystem::path(path).filename().string();
    note("load " + name);
    std::error_code ec;
    // The load is logged before this check, so a failed one still shows in the log but takes up no
    // sound id.
    if (!std::filesystem::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary)) {
        error = "cannot load sound " + path + ": no such file or not readable";
        return -1;
    }
    m_names.push_back(name);
    return static_cast<int>(m_names.size()) - 1;
}

int RecordingAudio::play(int sound, double startMs, int loops) {
    std::string line = "play " + std::to_string(sound) + " loops=" + std::to_string(loops);
    if (startMs > 0) line += " start=" + number(startMs);
    note(line);
    // An unknown id is logged yet gets no channel.
    if (sound < 0 || sound >= static_cast<int>(m_names.size())) return -1;
    int channel = m_nextChannel++;
    m_playing.insert(channel);
    // Channel numbers only grow and the set is sorted, so its first element started earliest:
    // starting channel 32 with 0 to 31 playing drops 0.
    if (m_playing.size() > kChannels) m_playing.erase(m_playing.begin());  // the oldest
    return channel;
}

void RecordingAudio::stop(int channel) {
    note("stop " + std::to_string(channel));
    m_playing.erase(channel);
}

void RecordingAudio::stopAll() {
    note("stopAll");
    m_playing.clear();
}

void RecordingAudio::setVolume(double volume) {
    m_volume = std::clamp(volume, 0.0, 1.0);
    note("volume " + number(volume));
}

bool RecordingAudio::isPlaying(int channel) const {
    return m_playing.count(channel) != 0;
}

double RecordingAudio::lengthMs(int sound) const {
    auto it = m_lengths.find(sound);
    return it == m_lengths.end() ? 0 : it->second;
}

}  // namespace platform
