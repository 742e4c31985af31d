#pragma once

#include "interfaces/desktop_notifier.h"
#include "interfaces/sound_device.h"

namespace norvu {

// Stand-ins the client owns for platform services that may be missing, each doing nothing.
// Where the program runs without the platform's sound service (tests, tools).
class SilentSoundDevice final : public SoundDevice {
public:
    void Play(const QString&) override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
};

// Where no desktop notifications are shown (tests, tools): notices are dropped.
class NoDesktopNotifier final : public DesktopNotifier {
public:
    void Notify(const DesktopNotice&, std::function<void()>) override {}
};

} // namespace norvu
