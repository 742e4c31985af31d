#pragma once

#include "base/program_events.h"
#include "interfaces/sound_device.h"
#include "interfaces/sound_player.h"

#include <QString>
#include <array>

namespace norvu {

// The sound file linked to one event and whether the link is switched on.
struct EventSoundLink {
    bool on = false;
    QString path; // as the user chose it; empty when nothing is linked
};

// Plays the sound linked to each program event and every other sound the program plays,
// on two players: one for wave files and one for MIDI, so one of each can sound at once.
// A request that may not interrupt is skipped while its player is playing.
class EventSounds final : public SoundPlayer {
public:
    using Links = std::array<EventSoundLink, kSoundRowCount>;

    EventSounds(SoundDevice& wavePlayer, SoundDevice& midiPlayer);

    // The event hub's reaction: the event's linked sound, when its chat is the one shown
    // and has sounds on (or it belongs to no chat) and sounds are not all disabled.
    void EventSound(const ProgramEvent& event);

    // Plays path unchanged when it exists, else a file of its folder of the same name
    // ignoring case; a missing file is silent.
    void PlaySound(SoundInterruption interruption, const QString& path) override;
    // Stops each player that is playing.
    void StopAll();

    // The "Disable all Sound Events" button; up at start, never stored.
    bool AllSoundsDisabled() const override { return allDisabled_; }
    void SetAllSoundsDisabled(bool disabled) { allDisabled_ = disabled; }

    // One link per event with a sound row, indexed by that row.
    const Links& AllLinks() const { return links_; }
    void SetAllLinks(const Links& links) { links_ = links; }
    const EventSoundLink& Link(ProgramEventId event) const;
    // False for an event without a sound row.
    bool SetLink(ProgramEventId event, const EventSoundLink& link);

    // The events whose sound cuts off one already playing: what the user did himself and
    // what asks for his attention at once.
    static SoundInterruption InterruptionOf(ProgramEventId event);
    // ".wav" anywhere in the path, in any case: the wave player; anything else is MIDI.
    static bool IsWavePath(const QString& path);
    // path when it is a file, else the entry of its folder named so ignoring case, else empty.
    static QString FindSoundPath(const QString& path);

private:
    SoundDevice& wavePlayer_;
    SoundDevice& midiPlayer_;
    Links links_;
    bool allDisabled_ = false;
};

} // namespace norvu
