#pragma once

#include "interfaces/sound_device.h"

#include <QByteArray>
#include <QString>

namespace norvu {
class Client;
}

namespace norvu::bench {

inline constexpr int kFiftyObjects = 50;

// A sound device that is always busy: requests that must not interrupt are skipped.
class BusyDevice final : public SoundDevice {
public:
    void Play(const QString&) override { ++played; }
    void Stop() override {}
    bool IsPlaying() const override { return true; }
    long played = 0;
};

// Writes path, making its folders; false when it could not.
bool WriteBenchFile(const QString& path, const QByteArray& bytes);

// scripts/fifty.sct under folder with kFiftyObjects objects (greeters, farewells and auto-op
// lists), each for a channel of its own and none for #bench: an event costs the objects
// looking and passing.
bool WriteFiftyObjects(const QString& folder);

// Loads fifty.sct with every object switched on and scripts enabled, and links all 35 event
// sounds to a file under folder. Returns the number of active objects.
int ArmFiftyObjectsAndSounds(Client& client, const QString& folder);

} // namespace norvu::bench
