#pragma once

#include "runtime/platform/Platform.h"

namespace platform {

// Sound through Web Audio. The sounds were decoded when the page loaded (library_lurkpaw.js);
// browsers start the audio only after the first tap or key, so what plays before that is heard
// from then on. Channel ids are never reused.
class WebAudio : public runtime::Audio {
public:
    int loadSound(const std::string& path, std::string& error) override;
    int play(int sound, double startMs, int loops) override;
    void stop(int channel) override;
    void stopAll() override;
    void setVolume(double volume) override;
    bool isPlaying(int channel) const override;
    double lengthMs(int sound) const override;
};

}  // namespace platform
