#pragma once

#include <QString>

namespace norvu {

// One player of the platform's sound service: it plays one file at a time in the
// background and reports nothing back. Errors (no audio device, a missing or unplayable
// file) are the device's to swallow: they end that sound silently.
class SoundDevice {
public:
    // Starts path from its beginning, cutting off what this device was playing.
    virtual void Play(const QString& path) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;

protected:
    ~SoundDevice() = default;
};

} // namespace norvu
