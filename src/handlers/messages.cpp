#include "handlers/messages.h"
#include "session/line_builders.h"

#include "base/entry_codes.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "chat/chat_registry.h"

#include <QDateTime>

namespace norvu {

MessageHandler::MessageHandler(ChatRegistry& registry, ProgramEvents& events,
                               ServerLineSender& sender, Hooks hooks)
    : registry_(registry), events_(events), sender_(sender), hooks_(std::move(hooks)) {}

bool MessageHandler::IsCtcp(const QByteArray& text) {
    return text.size() >= 2 && text.startsWith(kCtcpDelimiter) && text.endsWith(kCtcpDelimiter);
}

void MessageHandler::HandlePrivmsg(const UserLine& line) {
    if (IsCtcp(line.rest)) {
        if (hooks_.ctcpRequest)
            hooks_.ctcpRequest(line, line.rest.mid(1, line.rest.size() - 2));
        return;
    }
    if (!line.channel.isEmpty())
        PlainChannelMessage(line);
    else
        PlainPrivateMessage(line);
}

void MessageHandler::PlainChannelMessage(const UserLine& line) {
    Tpickeritem* chat = registry_.FindChannelChat(line.channel);
    if (!chat)
        return;
    if (hooks_.fileServerKeyword)
        hooks_.fileServerKeyword(line);
    registry_.WriteChatLine(chat, "<" + line.nick + "> " + TargetMark(line) + line.rest,
                            kOriginOther);
    events_.RaiseEvent(chat, ProgramEventId::InboundMessage, line.nick, {},
                       DecodeProtocolText(line.rest));
    if (line.rest.startsWith('!') && hooks_.soundRequest)
        hooks_.soundRequest(line);
}

void MessageHandler::PlainPrivateMessage(const UserLine& line) {
    // A sound request is never shown, valid or not. The file server's keyword may look like
    // one ("!FileServe") and still asks for the file server.
    if (line.rest.startsWith('!')) {
        if (hooks_.fileServerKeyword)
            hooks_.fileServerKeyword(line);
        if (hooks_.soundRequest)
            hooks_.soundRequest(line);
        return;
    }
    if (hooks_.awayOn && hooks_.awayOn())
        AnswerWhileAway(line);
    else
        awayAnswered_.clear();
    if (hooks_.fileServerKeyword)
        hooks_.fileServerKeyword(line);
    registry_.InboundPrivateMessage(line.nick, line.address, "<" + line.nick + "> " + line.rest);
}

// The away text answers a private message, but only once in a while per nick: two clients
// that are both away would otherwise answer each other for ever, and a chatty peer would
// get it after every line. The message itself is shown as usual, so nothing is lost.
void MessageHandler::AnswerWhileAway(const UserLine& line) {
    const QString away =
        hooks_.awayText ? EscapeEntryCodes(hooks_.awayText()).trimmed() : QString();
    if (away.isEmpty()) // an empty PRIVMSG says nothing and servers refuse it
        return;
    const qint64 now = hooks_.unixNow ? hooks_.unixNow() : QDateTime::currentSecsSinceEpoch();
    const auto last = awayAnswered_.constFind(line.lnick);
    if (last != awayAnswered_.constEnd() && now - *last < kAwayAnswerSeconds && now >= *last)
        return;
    // Old entries go, so a stream of changing nicks cannot grow the table without end.
    awayAnswered_.removeIf([now](const QHash<QByteArray, qint64>::iterator it) {
        return now - it.value() >= kAwayAnswerSeconds;
    });
    awayAnswered_.insert(line.lnick, now);
    sender_.SendServerLine(lines::Privmsg(line.nick, away.toUtf8()), SendLane::Automatic);
}

void MessageHandler::HandleNotice(const UserLine& line) {
    if (IsCtcp(line.rest)) {
        const QByteArray body = line.rest.mid(1, line.rest.size() - 2).trimmed();
        if (hooks_.ctcpReply && hooks_.ctcpReply(line, body))
            return;
        PlainNotice(line, body);
        return;
    }
    PlainNotice(line, line.rest);
}

void MessageHandler::PlainNotice(const UserLine& line, const QByteArray& text) {
    if (!line.channel.isEmpty()) {
        Tpickeritem* chat = registry_.FindChannelChat(line.channel);
        if (!chat)
            return;
        registry_.WriteChatLine(chat, "NOTICE: " + TargetMark(line) + text, kOriginServer);
        events_.RaiseEvent(chat, ProgramEventId::ChannelNotice, line.nick, {},
                           DecodeProtocolText(text));
        return;
    }
    // The notices that announce DCC offers are not shown.
    const QByteArray head = text.left(8).toLower();
    if (head == "dcc chat" || head == "dcc send")
        return;
    registry_.InboundPrivateMessage(line.nick, line.address, "<" + line.nick + "> " + text);
}

} // namespace norvu
