#pragma once

#include "handlers/user_line.h"
#include "interfaces/dcc_file_offerer.h"
#include "interfaces/sound_player.h"

#include "session/own_nick_source.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

class ChatRegistry;
class ProgramEvents;

// Sounds other users ask for: a CTCP SOUND plays a file of the sound folder here, and
// "!nick file" asks the user named to send that file by DCC. Both file names come from a
// peer, so they are only sound files and only ever looked up among the sound folder's own
// entries.
class SoundRequests {
public:
    struct Hooks {
        // The folder the requested sounds come from (SlashSoundFolder).
        std::function<QString()> soundFolder;
        // The "Accept" option of the user requests.
        std::function<bool()> acceptRequests;
    };

    SoundRequests(ChatRegistry& registry, ProgramEvents& events, const OwnNickSource& ownNick,
                  SoundPlayer& player, DccFileOfferer& offerer, Hooks hooks);

    // The user's own "/sound": a file of folder, looked up as a peer's request is.
    void PlayOwnSound(const QString& folder, const QString& name);

    // A CTCP SOUND request with its body ("SOUND file.wav").
    void HandleSoundCtcp(const UserLine& line, const QByteArray& body);
    // "!nick file" in a channel or privately.
    void HandleSoundRequest(const UserLine& line);

    // The name of an entry of folder matching name (exactly, else ignoring case); empty
    // when there is none, when the name could reach outside the folder, or when the entry
    // is no regular file lying in the folder itself (a link leading elsewhere, a FIFO).
    static QString FindSoundFile(const QString& folder, const QString& name);
    // A bare file name: no separators, not "." or "..", no control characters.
    static bool IsPlainFileName(const QString& name);
    // A name a peer may ask for: a wave or MIDI file (".wav", ".mid", in any case). Whatever
    // folder the user chose, nothing else of it is played or offered to others.
    static bool IsSoundFileName(const QString& name);

private:
    QString Folder() const;

    ChatRegistry& registry_;
    ProgramEvents& events_;
    const OwnNickSource& ownNick_;
    SoundPlayer& player_;
    DccFileOfferer& offerer_;
    const Hooks hooks_;
};

} // namespace norvu
