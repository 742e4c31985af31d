/*
 * Plays the sound file linked to a program event on one of two sound devices, picked by whether
 * the path names a wave file. EventSound finds the event's sound row and checks the chat and
 * global gates, then passes the link's path to PlaySound with the event's interruption rule.
 * PlaySound checks whether the chosen device is playing before it looks for the file on disk.
 * Links live in a fixed array indexed by sound row, so an event without a row is skipped by
 * EventSound, reads as an empty link from Link and is refused by SetLink.
 */
#include "automation/event_sounds.h"

#include "base/folder_entries.h"
#include "chat/tpickeritem.h"

#include <QDir>
#include <QFileInfo>

namespace norvu {

EventSounds::EventSounds(SoundDevice& wavePlayer, SoundDevice& midiPlayer)
    : wavePlayer_(wavePlayer), midiPlayer_(midiPlayer) {}

void EventSounds::EventSound(const ProgramEvent& event) {
    const std::optional<int> row = ProgramEventSoundRow(event.event);
    if (!row)
        return;
    // A chat that is hidden or has sounds switched off silences the event; an event with no chat
    // always passes this gate.
    if (event.chat && !(event.chat->shown && event.chat->soundEnabled))
        return;
    if (allDisabled_)
        return;
    const EventSoundLink& link = links_[static_cast<std::size_t>(*row)];
    // A link that is switched off, or switched on with an empty path, stays silent.
    if (link.on && !link.path.isEmpty())
        PlaySound(InterruptionOf(event.event), link.path);
}

void EventSounds::PlaySound(SoundInterruption interruption, const QString& path) {
    SoundDevice& player = IsWavePath(path) ? wavePlayer_ : midiPlayer_;
    // Asked before the file system is touched: a burst of events while a sound plays
    // costs nothing more.
    if (interruption == SoundInterruption::DoNotInterrupt && player.IsPlaying())
        return;
    const QString found = FindSoundPath(path);
    if (!found.isEmpty())
        player.Play(found);
}

void EventSounds::StopAll() {
    for (SoundDevice* player : {&wavePlayer_, &midiPlayer_})
        if (player->IsPlaying())
            player->Stop();
}

const EventSoundLink& EventSounds::Link(ProgramEventId event) const {
    // Function-local static, so the reference handed back for an event without a sound row
    // outlives the call; it is off with an empty path.
    static const EventSoundLink none;
    const std::optional<int> row = ProgramEventSoundRow(event);
    return row ? links_[static_cast<std::size_t>(*row)] : none;
}

bool EventSounds::SetLink(ProgramEventId event, const EventSoundLink& link) {
    const std::optional<int> row = ProgramEventSoundRow(event);
    if (!row)
        return false;
    links_[static_cast<std::size_t>(*row)] = link;
    return true;
}

SoundInterruption EventSounds::InterruptionOf(ProgramEventId event) {
    switch (event) {
    case ProgramEventId::YouConnectingToServer:
    case ProgramEventId::YouDisconnectingFromServer:
    case ProgramEventId::YouJoiningChannel:
    case ProgramEventId::YouLeavingChannel:
    case ProgramEventId::YouBeingKicked:
    case ProgramEventId::YouOpped:
    case ProgramEventId::YouChangingNick:
    case ProgramEventId::UserRequestingPrivateChat:
    case ProgramEventId::UserRequestingDccChat:
    case ProgramEventId::YouBeingFlooded:
        return SoundInterruption::Interrupt;
    default:
        return SoundInterruption::DoNotInterrupt;
    }
}

bool EventSounds::IsWavePath(const QString& path) {
    // The match is anywhere in the path, so "ring.wav.mid" or any file under a folder named
    // "x.wav" also goes to the wave player.
    return path.contains(QLatin1StringView(".wav"), Qt::CaseInsensitive);
}

QString EventSounds::FindSoundPath(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    if (file.isFile())
        return path;
    // A path typed or kept in another case than the file system's (the links of older
    // settings files were lower-cased).
    const QString entry = FindFolderEntry(file.path(), file.fileName());
    // The case-matched entry is joined back onto the original folder; when no entry matches, the
    // empty result makes PlaySound stay silent.
    return entry.isEmpty() ? QString() : QDir(file.path()).filePath(entry);
}

} // namespace norvu
