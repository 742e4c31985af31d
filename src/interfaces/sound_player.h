#pragma once

#include <QString>

namespace norvu {

// Plays sound files for whoever asks (a peer's CTCP SOUND, the user's "/sound"). The
// event sounds provide it; until they exist the client plays nothing.
class SoundPlayer {
public:
    // The "Disable all Sound Events" button is down: requested sounds stay silent too.
    virtual bool AllSoundsDisabled() const = 0;
    // path: a full path inside the sound folder.
    virtual void PlaySound(const QString& path) = 0;

protected:
    ~SoundPlayer() = default;
};

} // namespace norvu
