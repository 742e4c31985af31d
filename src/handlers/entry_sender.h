#pragma once

#include "chat/chat_kind.h"
#include "interfaces/dcc_chat_writer.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

class ChatRegistry;
class IrcSession;
class MessageHandler;
class ProgramEvents;
class StatusHistory;
struct Tpickeritem;

// What Enter in a chat's entry does with the text taken from it: a slash command, a sound
// request ("!nick file") or chat text for the channel, the private partner or the DCC
// partner, each shown in the chat. Also the away switch of the settings.
class EntrySender {
public:
    // Unset hooks do nothing (a slash command then goes nowhere).
    struct Hooks {
        // record, its kind, target (channel name or partner's nick), the text with the codes
        // converted.
        std::function<void(Tpickeritem& record, ChatKind kind, const QByteArray& target,
                           const QString& text)>
            executeSlashCommand;
        // "Your Requests go to:" "Private": sound requests go to the nick, not the channel.
        std::function<bool()> soundRequestsPrivate;
    };

    EntrySender(IrcSession& session, ChatRegistry& chats, StatusHistory& status,
                ProgramEvents& events, MessageHandler& messages, DccChatWriter& dccChats,
                Hooks hooks);

    // Enter with the text as typed (untrimmed; the entry has already taken it).
    void Enter(Tpickeritem& record, const QString& typed);
    // A click on a sound link in the chat: asks nick for the file as "!nick file" typed
    // there would.
    void RequestSound(Tpickeritem& record, const QByteArray& nick, const QString& file);
    // The away switch: "AWAY :" with the away message, or back; only while connected.
    // Going away again answers everybody's next private message afresh.
    void SetAway(bool on);

private:
    void SendChatText(Tpickeritem& record, const QString& text);
    void SendSoundRequest(Tpickeritem& record, const QString& text);
    void AskForSound(Tpickeritem& record, const QByteArray& nick, const QByteArray& file);
    void WriteDcc(Tpickeritem& record, const QByteArray& line);
    QByteArray OwnNick() const;

    IrcSession& session_;
    ChatRegistry& chats_;
    StatusHistory& status_;
    ProgramEvents& events_;
    MessageHandler& messages_;
    DccChatWriter& dccChats_;
    const Hooks hooks_;
};

} // namespace norvu
