#pragma once

#include "interfaces/sound_device.h"

#include <QStringList>

namespace norvu::test {

// A sound player that only notes what it was asked; "playing" is whatever the test says,
// so no test ever waits for a sound to end.
struct FakeSoundDevice final : SoundDevice {
    void Play(const QString& path) override {
        played.append(path);
        playing = true;
    }
    void Stop() override {
        ++stops;
        playing = false;
    }
    bool IsPlaying() const override { return playing; }

    QStringList played;
    int stops = 0;
    bool playing = false;
};

} // namespace norvu::test
