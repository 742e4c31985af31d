#pragma once

#include "chat/chat_kind.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace norvu {

class ChatRegistry;
class DccChatWriter;
class Inquiries;
class ProgramEvents;
class StatusHistory;
struct Tpickeritem;

// The commands typed in a chat's entry that begin with "/". A command is the first one in
// table order whose word the text begins with, ignoring case, so "/JOIN" and a longer word
// such as "/joins" both mean "/join". Some commands act only in channels and do nothing in
// private and DCC chats.
class SlashCommands {
public:
    struct Hooks {
        // "When leaving a Channel, Private or DCC Chat" and its text (with entry codes).
        std::function<bool()> leaveMessageOn;
        std::function<QString()> leaveMessage;
        // "/sound": plays a file of the sound folder here, as the others will hear it.
        std::function<void(const QString& file)> playSound;
        // Bytes of text that fit between lineHead and lineTail in a line other users
        // receive; unset: a message goes in one line, however long.
        std::function<int(const QByteArray& lineHead, const QByteArray& lineTail)> textBudget;
    };

    SlashCommands(ChatRegistry& registry, Inquiries& inquiries, StatusHistory& status,
                  ProgramEvents& events, ServerLineSender& sender, const OwnNickSource& ownNick,
                  DccChatWriter& dccChats, Hooks hooks = {});

    // kind: a channel, private or DCC chat; target: the channel's name or the partner's
    // nick. text: as typed, entry codes already converted. The record may be gone
    // afterwards ("/leave").
    void ExecuteSlashCommand(Tpickeritem& record, ChatKind kind, const QByteArray& target,
                             const QString& text);

    // "/leave" in record: a channel is left (the leave message, PART, the event, the status
    // line), a private or DCC chat closed. The record is gone afterwards.
    void LeaveChat(Tpickeritem& record);

    // What "/help" writes, one chat line each.
    static const QStringList& HelpLines();

private:
    struct Call;
    struct Entry;
    static const Entry* FindCommand(const QString& text);

    void Help(const Call& call);
    void StatusClear(const Call& call);
    void ShowTopic(const Call& call);
    void Leave(const Call& call);
    void Clear(const Call& call);
    void Join(const Call& call);
    void Nick(const Call& call);
    void Whois(const Call& call);
    void Version(const Call& call);
    void Ping(const Call& call);
    void Time(const Call& call);
    void Dns(const Call& call);
    void Action(const Call& call);
    void Msg(const Call& call);
    void Ctcp(const Call& call);
    void Kick(const Call& call);
    void Invite(const Call& call);
    void Topic(const Call& call);
    void Omsg(const Call& call);
    void Mode(const Call& call);
    void Sound(const Call& call);
    void Names(const Call& call);

    void LeaveChannel(Tpickeritem& record, const QByteArray& channel);
    void CloseDcc(Tpickeritem& record);
    void Send(const QByteArray& line);
    // head + text + tail, as many lines as it takes for every piece to arrive whole.
    void SendInPieces(const QByteArray& head, const QString& text, const QByteArray& tail);
    QByteArray OwnNick() const;

    ChatRegistry& registry_;
    Inquiries& inquiries_;
    StatusHistory& status_;
    ProgramEvents& events_;
    ServerLineSender& sender_;
    const OwnNickSource& ownNick_;
    DccChatWriter& dccChats_;
    const Hooks hooks_;
};

} // namespace norvu
