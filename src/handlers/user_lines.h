#pragma once

#include "base/filter_list.h"
#include "handlers/mode_changes.h"
#include "handlers/user_line.h"
#include "interfaces/user_line_gates.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace norvu {

class ChatRegistry;
class MessageHandler;
class ProgramEvents;
enum class ProgramEventId;
class ServerTraits;
class StatusHistory;
struct Tpickeritem;

// Every line from a user (a prefix other than the server's): cuts it into its fields,
// passes messages through the ignore and flood gates and runs the handler of its command.
// JOIN, PART, QUIT, NICK, TOPIC, INVITE, KICK and MODE keep the chat records and nick
// lists, write their lines into the chats and raise their program events; PRIVMSG and
// NOTICE go on to the message handler. Lines that are too short, or name a chat or nick
// that is not there, are ignored.
class UserLineHandler {
public:
    struct Hooks {
        // The server confirmed the user's new nickname: it becomes current, joins the
        // nickname list when missing and shows in the nickname panel.
        std::function<void(const QByteArray& nick)> ownNickChanged;
        // "joinoninvite" in MESSAGES.
        std::function<bool()> joinOnInvite;
    };

    // traits: what the server announced; modes, ranks and channel names are read by it.
    UserLineHandler(ChatRegistry& registry, StatusHistory& status, ProgramEvents& events,
                    const ServerTraits& traits, ServerLineSender& sender,
                    const OwnNickSource& ownNick, MessageHandler& messages,
                    Hooks hooks = {});
    // The ignore and flood gates of messages, asked in order; none: everything passes.
    FilterList<UserLineGates>& Gates() { return gates_; }

    void HandleUserLine(const QByteArray& line);
    // The modes a channel had when the user joined it (reply 324: modes and parameters,
    // "+ntl 25"): the chat record takes them without a line in the chat.
    void ApplyInitialModes(const QByteArray& channel, const QByteArray& modes);

    // The mode change list of the last MODE line.
    const QList<ModeChange>& ModeChangeList() const { return modeChanges_; }

    // The handlers, by command (public for the dispatch table).
    void OnJoin(const UserLine& line);
    void OnPart(const UserLine& line);
    void OnQuit(const UserLine& line);
    void OnNick(const UserLine& line);
    void OnTopic(const UserLine& line);
    void OnInvite(const UserLine& line);
    void OnKick(const UserLine& line);
    void OnMode(const UserLine& line);
    void OnPrivmsg(const UserLine& line);
    void OnNotice(const UserLine& line);

    // What one MODE line works on (mode_lines.cpp).
    struct ModeLine {
        Tpickeritem* chat = nullptr;
        QByteArray channel;
        QByteArray setter;
        bool initial = false; // the modes of a channel just joined: no lines
    };
    // One entry of the mode change list, by letter (public for the letter table).
    void ApplyFlag(const ModeLine& mode, const ModeChange& change);
    void ApplyRank(const ModeLine& mode, const ModeChange& change);
    void ApplyBan(const ModeLine& mode, const ModeChange& change);
    void ApplyKey(const ModeLine& mode, const ModeChange& change);
    void ApplyLimit(const ModeLine& mode, const ModeChange& change);

private:
    bool PassesGates(const UserLine& line);
    bool IsOwnNick(const QByteArray& nick) const;
    bool ToChannelOrUs(const UserLine& line) const;
    void MessageElsewhere(const UserLine& line, const QByteArray& head);
    void Write(Tpickeritem* chat, const QByteArray& text);
    void Status(const QByteArray& text);
    void RaiseEvent(Tpickeritem* chat, ProgramEventId event, const QByteArray& nick,
                    const QByteArray& address = {}, const QByteArray& subject = {});
    void Send(const QByteArray& line, SendLane lane = SendLane::User);

    void ApplyModes(const ModeLine& mode, const QByteArray& rest);

    ChatRegistry& registry_;
    StatusHistory& status_;
    ProgramEvents& events_;
    const ServerTraits& traits_;
    ServerLineSender& sender_;
    const OwnNickSource& ownNick_;
    const Hooks hooks_;
    FilterList<UserLineGates> gates_;
    MessageHandler& messages_;
    QList<ModeChange> modeChanges_;
};

} // namespace norvu
