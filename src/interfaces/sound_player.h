#pragma once

#include <QString>

namespace norvu {

// Whether a new sound may cut off the one its player is playing. Sounds other users ask
// for never do: a peer must not be able to silence ours, nor restart one without end.
enum class SoundInterruption { Interrupt, DoNotInterrupt };

// Plays sound files for whoever asks (a peer's CTCP SOUND, the user's "/sound", the
// settings page); the event sounds provide it.
class SoundPlayer {
public:
    // The "Disable all Sound Events" button is down: sounds other users ask for stay silent.
    virtual bool AllSoundsDisabled() const = 0;
    // path: a full path; a ".wav" file goes to the wave player, anything else to the MIDI one.
    virtual void PlaySound(SoundInterruption interruption, const QString& path) = 0;

protected:
    ~SoundPlayer() = default;
};

} // namespace norvu
