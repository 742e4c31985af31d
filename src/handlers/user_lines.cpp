#include "handlers/user_lines.h"
#include "session/line_builders.h"

#include "base/case_folding.h"
#include "base/log_categories.h"
#include "base/log_limiter.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "base/strip_codes.h"
#include "chat/chat_registry.h"
#include "handlers/messages.h"
#include "session/server_traits.h"

#include <array>

namespace norvu {

namespace {

struct CommandRow {
    const char* command;
    // Fields the handler needs: nick and address (2), command, target, words of the rest.
    int minFields;
    void (UserLineHandler::*handler)(const UserLine&);
    bool gated; // a message: the ignore and flood gates apply
};

// QUIT needs no target: a quit without a reason still takes the nick out of the lists.
// KICK needs the victim; whether a reason follows is the handler's to check.
constexpr std::array<CommandRow, 10> kCommands = {{
    {"PRIVMSG", 4, &UserLineHandler::OnPrivmsg, true},
    {"NOTICE", 4, &UserLineHandler::OnNotice, true},
    {"JOIN", 4, &UserLineHandler::OnJoin, false},
    {"PART", 4, &UserLineHandler::OnPart, false},
    {"QUIT", 3, &UserLineHandler::OnQuit, false},
    {"NICK", 4, &UserLineHandler::OnNick, false},
    {"TOPIC", 4, &UserLineHandler::OnTopic, false},
    {"INVITE", 5, &UserLineHandler::OnInvite, false},
    {"KICK", 5, &UserLineHandler::OnKick, false},
    {"MODE", 5, &UserLineHandler::OnMode, false},
}};

} // namespace

UserLineHandler::UserLineHandler(ChatRegistry& registry, StatusHistory& status,
                                 ProgramEvents& events, const ServerTraits& traits,
                                 ServerLineSender& sender, const OwnNickSource& ownNick,
                                 MessageHandler& messages, Hooks hooks)
    : registry_(registry), status_(status), events_(events), traits_(traits), sender_(sender),
      ownNick_(ownNick), hooks_(std::move(hooks)), messages_(messages) {}

void UserLineHandler::HandleUserLine(const QByteArray& line) {
    UserLine cut;
    if (!CutUserLine(line, traits_, cut))
        return;
    for (const CommandRow& row : kCommands) {
        if (cut.command != row.command)
            continue;
        if (cut.fields < row.minFields) {
            if (AdmitNetworkLog(LogHandlers(), QtDebugMsg))
                qCDebug(LogHandlers) << "dropped" << cut.command << "with" << cut.fields
                                     << "fields, it needs" << row.minFields;
            return;
        }
        if (row.gated && !PassesGates(cut))
            return;
        (this->*row.handler)(cut);
        return;
    }
}

bool UserLineHandler::PassesGates(const UserLine& line) {
    return !gates_.AnyOf([&line](UserLineGates& gates) {
        return gates.IsIgnored(line.lnick, line.address) ||
               (gates.FloodProtectionOn() &&
                gates.CheckFlood(line.target, line.nick, line.address));
    });
}

void UserLineHandler::OnPrivmsg(const UserLine& line) {
    if (!ToChannelOrUs(line))
        MessageElsewhere(line, "<" + line.nick + ":" + line.target + "> ");
    else
        messages_.HandlePrivmsg(line);
}

void UserLineHandler::OnNotice(const UserLine& line) {
    if (!ToChannelOrUs(line))
        MessageElsewhere(line, "-" + line.nick + ":" + line.target + "- ");
    else
        messages_.HandleNotice(line);
}

bool UserLineHandler::ToChannelOrUs(const UserLine& line) const {
    return !line.channel.isEmpty() || IsOwnNick(line.target);
}

// A message to neither a channel nor us: a server-wide notice ("$*", "*"), a mask, or a
// target the server should never have sent us. It opens no private chat and is not
// answered (no away text, no CTCP reply); plain text goes to the status history.
void UserLineHandler::MessageElsewhere(const UserLine& line, const QByteArray& head) {
    if (MessageHandler::IsCtcp(line.rest))
        return;
    Status(head + StatusLineText(line.rest));
}

void UserLineHandler::OnTopic(const UserLine& line) {
    Tpickeritem* chat = registry_.FindChannelChat(line.target);
    if (!chat)
        return;
    const QByteArray& topic = line.rest;
    chat->channel.topic = topic;
    registry_.ShowTopic(chat, DecodeProtocolText(chat->name + ": " + StripCodes(topic)));
    Write(chat, "TOPIC by " + line.nick + ": " + topic);
    RaiseEvent(chat, ProgramEventId::TopicChanged, line.target, {}, topic);
}

void UserLineHandler::OnInvite(const UserLine& line) {
    const QByteArray channel = line.rest.trimmed();
    RaiseEvent(nullptr, ProgramEventId::YouInvited, channel, {}, line.nick);
    Status(line.nick + " has Invited you to " + channel + ".");
    if (!hooks_.joinOnInvite || !hooks_.joinOnInvite() || !traits_.IsJoinableChannel(channel))
        return;
    // The invitation is shown, but an ignored user never steers us into a channel.
    if (gates_.AnyOf(
            [&line](UserLineGates& gates) { return gates.IsIgnored(line.lnick, line.address); }))
        return;
    Send(lines::Join(channel), SendLane::Automatic); // nobody asked the user
    Status("Trying to Join " + channel + ".");
}

// --- helpers

bool UserLineHandler::IsOwnNick(const QByteArray& nick) const {
    return SameIgnoringCase(nick, ownNick_.OwnNick());
}

void UserLineHandler::Write(Tpickeritem* chat, const QByteArray& text) {
    registry_.WriteChatLine(chat, text, kOriginServer);
}

void UserLineHandler::Status(const QByteArray& text) {
    status_.AddStatus(DecodeProtocolText(text));
}

void UserLineHandler::RaiseEvent(Tpickeritem* chat, ProgramEventId event, const QByteArray& nick,
                                 const QByteArray& address, const QByteArray& subject) {
    ProgramEvent raised;
    raised.chat = chat;
    raised.event = event;
    raised.nick = nick;
    raised.address = address;
    raised.subject = DecodeProtocolText(subject);
    raised.subjectBytes = subject;
    events_.RaiseEvent(raised);
}

void UserLineHandler::Send(const QByteArray& line, SendLane lane) {
    sender_.SendServerLine(line, lane);
}

} // namespace norvu
