#include "handlers/entry_sender.h"

#include "base/entry_codes.h"
#include "base/program_events.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "handlers/messages.h"
#include "session/line_builders.h"
#include "session/message_split.h"
#include "session/session.h"

#include <limits>

namespace norvu {

namespace {

QByteArray TargetOf(const Tpickeritem& record) {
    return record.IsChannel() ? record.name : record.nick;
}

} // namespace

EntrySender::EntrySender(IrcSession& session, ChatRegistry& chats, StatusHistory& status,
                         ProgramEvents& events, MessageHandler& messages, DccChatWriter& dccChats,
                         Hooks hooks)
    : session_(session), chats_(chats), status_(status), events_(events), messages_(messages),
      dccChats_(dccChats), hooks_(std::move(hooks)) {}

QByteArray EntrySender::OwnNick() const {
    return session_.OwnNick();
}

void EntrySender::Enter(Tpickeritem& record, const QString& typed) {
    if (typed.trimmed().isEmpty() || record.IsHeader())
        return;
    const QString text = EscapeEntryCodes(typed);
    if (text.startsWith(QLatin1Char('/'))) {
        if (hooks_.executeSlashCommand)
            hooks_.executeSlashCommand(record, record.kind, TargetOf(record), text);
        // The command may have closed the chat.
        events_.RaiseEvent(chats_.Contains(&record) ? &record : nullptr,
                           ProgramEventId::YouSendingMessage, OwnNick(), {}, text);
        return;
    }
    if (text.startsWith(QLatin1Char('!')) && text.contains(QLatin1Char(' '))) {
        SendSoundRequest(record, text);
        return;
    }
    SendChatText(record, text);
}

void EntrySender::SendChatText(Tpickeritem& record, const QString& text) {
    const QByteArray target = TargetOf(record);
    const QByteArray head = lines::Privmsg(target, {});
    // A DCC chat has no server line to fit into; only a pasted block is cut into lines.
    const int budget = record.IsDcc() ? std::numeric_limits<int>::max() : session_.TextBudget(head);
    QByteArray last;
    for (const QString& line : SplitPastedLines(text)) {
        for (const QByteArray& part : SplitToBudget(line, budget)) {
            if (record.IsDcc())
                WriteDcc(record, part);
            else
                session_.SendServerLine(head + part);
            chats_.WriteChatLine(&record, "<" + OwnNick() + "> " + part, kOriginYou);
            last = part;
        }
    }
    if (!last.isEmpty())
        events_.RaiseEvent(&record, ProgramEventId::YouSendingMessage, OwnNick(), {},
                           QString::fromUtf8(last));
}

void EntrySender::SendSoundRequest(Tpickeritem& record, const QString& text) {
    const QString request = text.trimmed().mid(1).trimmed();
    const qsizetype blank = request.indexOf(QLatin1Char(' '));
    const QByteArray nick = request.left(blank).toUtf8();
    const QByteArray file = blank < 0 ? QByteArray() : request.mid(blank + 1).trimmed().toUtf8();
    if (nick.isEmpty())
        return; // "! file": nobody to ask
    if (record.IsChannel() && !record.nicks.Contains(nick)) {
        status_.AddStatus(QStringLiteral("Can't get Sound from ") + QString::fromUtf8(nick) +
                          QStringLiteral(". Nick is not on this Channel"));
        return;
    }
    if (record.IsDcc())
        WriteDcc(record, file);
    AskForSound(record, nick, file);
    if (record.IsDcc())
        events_.RaiseEvent(&record, ProgramEventId::YouSendingMessage, OwnNick(), {}, text);
}

void EntrySender::RequestSound(Tpickeritem& record, const QByteArray& nick, const QString& file) {
    if (!nick.isEmpty() && !record.IsHeader())
        AskForSound(record, nick, file.toUtf8());
}

// In a channel the request goes to the channel, so everybody hears the sound, unless
// "Your Requests go to:" "Private" is on.
void EntrySender::AskForSound(Tpickeritem& record, const QByteArray& nick, const QByteArray& file) {
    const bool toNick = hooks_.soundRequestsPrivate && hooks_.soundRequestsPrivate();
    const QByteArray to = record.IsChannel() && !toNick ? record.name : nick;
    session_.SendServerLine(lines::Privmsg(to, "!" + nick + " " + file));
    chats_.WriteChatLine(&record, "- Requesting " + file + " from " + nick + ".", kOriginServer);
}

void EntrySender::WriteDcc(Tpickeritem& record, const QByteArray& line) {
    dccChats_.WriteDccChat(record, line + "\r\n");
}

void EntrySender::SetAway(bool on) {
    if (session_.ConnectionState() != QLatin1String("connected"))
        return;
    if (on) {
        const QString away = EscapeEntryCodes(session_.Settings().away);
        // Servers take an empty away text as coming back: nothing would change.
        if (away.trimmed().isEmpty())
            return;
        // As the trailing parameter: a bare "AWAY gone for lunch" keeps only "gone" on
        // most servers, and some refuse it.
        session_.SendServerLine(lines::Away(away.toUtf8()));
        // Those answered during an earlier absence have not heard of this one.
        messages_.ForgetAwayAnswers();
        status_.AddStatus(QStringLiteral("You are now AWAY"));
    } else {
        session_.SendServerLine(lines::AwayBack());
        status_.AddStatus(QStringLiteral("You are no longer AWAY"));
    }
}

} // namespace norvu
