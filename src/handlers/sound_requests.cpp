/*
 * Plays sounds other users send by CTCP SOUND, and offers sound files by DCC to users who request
 * one with "!nick file". Both paths look the file up in the folder from the soundFolder hook, and
 * take only a .wav or .mid name that FindSoundFile resolves to a regular file inside that folder.
 * A received sound is also written into the matching channel or private chat and raised as an
 * InboundSound event. A request is answered only when the acceptRequests hook agrees and the
 * requested nick is the own nick.
 */
#include "handlers/sound_requests.h"

#include "base/folder_entries.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "chat/chat_registry.h"

#include <QDir>
#include <QFileInfo>

namespace norvu {

SoundRequests::SoundRequests(ChatRegistry& registry, ProgramEvents& events,
                             const OwnNickSource& ownNick, SoundPlayer& player,
                             DccFileOfferer& offerer, Hooks hooks)
    : registry_(registry), events_(events), ownNick_(ownNick), player_(player), offerer_(offerer),
      hooks_(std::move(hooks)) {}

void SoundRequests::PlayOwnSound(const QString& folder, const QString& name) {
    const QString found = FindSoundFile(folder, name);
    // The own sound uses Interrupt, so it cuts off whatever is already playing.
    if (!found.isEmpty())
        player_.PlaySound(SoundInterruption::Interrupt, QDir(folder).filePath(found));
}

QString SoundRequests::Folder() const {
    return hooks_.soundFolder ? hooks_.soundFolder() : QString();
}

bool SoundRequests::IsPlainFileName(const QString& name) {
    return norvu::IsPlainFileName(name);
}

bool SoundRequests::IsSoundFileName(const QString& name) {
    return name.endsWith(QLatin1StringView(".wav"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1StringView(".mid"), Qt::CaseInsensitive);
}

QString SoundRequests::FindSoundFile(const QString& folder, const QString& name) {
    const QString entry = FindFolderEntry(folder, name);
    if (entry.isEmpty())
        return {};
    // A link in the folder could lead anywhere (the settings file, another folder of the
    // program, the whole disk): only a regular file that really lies in the folder itself
    // is taken.
    const QFileInfo target(QFileInfo(QDir(folder).filePath(entry)).canonicalFilePath());
    const QString canonicalFolder = QDir(folder).canonicalPath();
    // canonicalPath is empty when the folder does not exist, so nothing is found then.
    if (canonicalFolder.isEmpty() || !target.isFile() || target.path() != canonicalFolder)
        return {};
    return entry;
}

void SoundRequests::HandleSoundCtcp(const UserLine& line, const QByteArray& body) {
    // Skips six bytes, the length of "SOUND ", so "SOUND ding.wav" leaves "ding.wav".
    const QByteArray fileName = body.mid(6);
    // Only the lookup uses the lowered name; the chat line and the event keep the bytes as
    // received.
    const QString name = DecodeProtocolText(fileName.trimmed().toLower());
    if (!player_.AllSoundsDisabled() && IsSoundFileName(name)) {
        const QString folder = Folder();
        const QString found = FindSoundFile(folder, name);
        // Another user's sound never cuts off one already playing.
        if (!found.isEmpty())
            player_.PlaySound(SoundInterruption::DoNotInterrupt, QDir(folder).filePath(found));
    }
    // If no chat matches, nothing is written and no event is raised, though the sound may already
    // have played.
    Tpickeritem* chat = !line.channel.isEmpty() ? registry_.FindChannelChat(line.channel)
                                                : registry_.FindPrivateChat(line.nick);
    if (!chat)
        return;
    registry_.WriteChatLine(chat, "*" + line.nick + " Plays " + fileName, kOriginOther);
    events_.RaiseEvent(nullptr, ProgramEventId::InboundSound, line.nick, fileName,
                       DecodeProtocolText(chat->address));
}

void SoundRequests::HandleSoundRequest(const UserLine& line) {
    if (!line.rest.startsWith('!'))
        return;
    // For example, "!bob ding.wav" gives nick "bob" and file "ding.wav"; text without a blank is
    // ignored.
    const QByteArray request = line.rest.mid(1);
    const qsizetype blank = request.indexOf(' ');
    if (blank < 0)
        return;
    const QByteArray nick = request.left(blank);
    const QByteArray fileName = request.mid(blank + 1).trimmed();
    if (!(hooks_.acceptRequests && hooks_.acceptRequests()))
        return;
    if (nick.toLower() != ownNick_.OwnNick().toLower())
        return;
    const QString name = DecodeProtocolText(fileName);
    if (!IsSoundFileName(name))
        return;
    const QString folder = Folder();
    const QString found = FindSoundFile(folder, name);
    if (!found.isEmpty())
        offerer_.OfferFile(line.nick, found, folder);
}

} // namespace norvu
