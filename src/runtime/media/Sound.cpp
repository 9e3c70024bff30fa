/*
 * Looks a sound's id up by name once, at construction, then passes playback to the platform's
 * audio and traces each start and stop request.
 */
#include "runtime/media/Sound.h"

#include <sstream>

#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace runtime {

namespace {
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void SoundChannel::stop() {
    if (m_channel < 0) return;
    Runtime::current().platform().audio().stop(m_channel);
    Console::trace("sound stop " + m_name);
    // Makes playing() false and a further stop() return before it traces again.
    m_channel = -1;
}

bool SoundChannel::playing() const {
    // The number stays set when a sound ends by itself or through stopAll(), so the audio is asked
    // too.
    return m_channel >= 0 && Runtime::current().platform().audio().isPlaying(m_channel);
}

Sound::Sound(std::string libraryName) : m_name(std::move(libraryName)) {
    m_id = Runtime::current().soundId(m_name);
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops) {
    Console::trace("sound play " + m_name + " loops=" + std::to_string(loops));
    // A negative id skips the audio, yet the caller still gets a channel object, holding -1.
    int ch = m_id < 0 ? -1 : Runtime::current().platform().audio().play(m_id, startMs, loops);
    return std::make_shared<SoundChannel>(ch, m_name);
}

double Sound::lengthMs() const {
    return m_id < 0 ? 0 : Runtime::current().platform().audio().lengthMs(m_id);
}

void SoundMixer::stopAll() {
    Runtime::current().platform().audio().stopAll();
    Console::trace("sound stopAll");
}

double SoundMixer::volume() {
    return Runtime::current().volume();
}

void SoundMixer::setVolume(double v) {
    Runtime::current().setVolume(v);
    // 0.5 is traced as "volume 0.5", where std::to_string would give 0.500000.
    Console::trace("volume " + number(v));
}

}  // namespace runtime
