#include "handlers/slash_commands.h"

#include "base/case_folding.h"
#include "base/entry_codes.h"
#include "base/irc_chars.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "interfaces/dcc_chat_writer.h"
#include "session/line_builders.h"
#include "session/message_split.h"

#include <cstring>

namespace norvu {

namespace {

// Command words are ASCII; the comparison folds ASCII letters only, as names are compared.
bool StartsWithWord(const QString& text, const char* word) {
    const qsizetype length = qsizetype(std::strlen(word));
    if (text.size() < length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text.at(i).unicode();
        const char16_t folded = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
        if (folded != char16_t(uchar(word[i])))
            return false;
    }
    return true;
}

// A text cut at its first blank: the word before it and the rest after it. Blanks before
// the word are skipped, so "/msg  bob hi" still finds "bob".
struct Split {
    QString word;
    QString rest;
};

Split SplitWord(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ')
        ++start;
    const qsizetype blank = text.indexOf(u' ', start);
    if (blank < 0)
        return {text.mid(start), QString()};
    return {text.mid(start, blank - start), text.mid(blank + 1)};
}

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

struct SlashCommands::Call {
    Tpickeritem& record;
    ChatKind kind;
    const QByteArray& target;
    QString argument; // the text after the command word and one more character
};

struct SlashCommands::Entry {
    const char* word;
    bool channelOnly;
    void (SlashCommands::*run)(const Call& call);
};

// In the order they are tried: the first word the text begins with wins, so "/message"
// is "/me" and never reaches "/msg".
const SlashCommands::Entry* SlashCommands::FindCommand(const QString& text) {
    static const Entry kCommands[] = {
        {"/help", false, &SlashCommands::Help},
        {"/statusclear", false, &SlashCommands::StatusClear},
        {"/showtopic", true, &SlashCommands::ShowTopic},
        {"/leave", false, &SlashCommands::Leave},
        {"/clear", false, &SlashCommands::Clear},
        {"/join", false, &SlashCommands::Join},
        {"/nick", false, &SlashCommands::Nick},
        {"/whois", false, &SlashCommands::Whois},
        {"/version", false, &SlashCommands::Version},
        {"/ping", false, &SlashCommands::Ping},
        {"/time", false, &SlashCommands::Time},
        {"/dns", false, &SlashCommands::Dns},
        {"/action", false, &SlashCommands::Action},
        {"/me", false, &SlashCommands::Action},
        {"/msg", false, &SlashCommands::Msg},
        {"/ctcp", false, &SlashCommands::Ctcp},
        {"/kick", true, &SlashCommands::Kick},
        {"/invite", false, &SlashCommands::Invite},
        {"/topic", true, &SlashCommands::Topic},
        {"/omsg", true, &SlashCommands::Omsg},
        {"/mode", false, &SlashCommands::Mode},
        {"/sound", false, &SlashCommands::Sound},
        {"/names", false, &SlashCommands::Names},
    };
    for (const Entry& entry : kCommands)
        if (StartsWithWord(text, entry.word))
            return &entry;
    return nullptr;
}

SlashCommands::SlashCommands(ChatRegistry& registry, Inquiries& inquiries, StatusHistory& status,
                             ProgramEvents& events, ServerLineSender& sender,
                             const OwnNickSource& ownNick, DccChatWriter& dccChats, Hooks hooks)
    : registry_(registry), inquiries_(inquiries), status_(status), events_(events), sender_(sender),
      ownNick_(ownNick), dccChats_(dccChats), hooks_(std::move(hooks)) {}

const QStringList& SlashCommands::HelpLines() {
    static const QStringList kLines = {
        QStringLiteral("----- Command Reference -----"),
        QStringLiteral("  /showtopic  -  Shows the current Topic"),
        QStringLiteral("  /leave  -  Exits the current Chat"),
        QStringLiteral("  /clear  -  Exits the Chat window"),
        QStringLiteral("  /join #channelname  -  Joins the channel called #channelname"),
        QStringLiteral("  /nick  -  Changes your Nickname to nick"),
        QStringLiteral("  /whois nick  -  Does a Whois on nick"),
        QStringLiteral("  /version nick  -  Does a Version on nick"),
        QStringLiteral("  /ping nick  -  Does a Ping on nick"),
        QStringLiteral("  /time nick  -  Does a Time on nick"),
        QStringLiteral("  /action message  -  Does action with message in current Chat"),
        QStringLiteral("  /me message  -  Does action with message in current Chat"),
        QStringLiteral("  /msg dest message -  Sends a Private Message to dest"),
        QStringLiteral("  /ctcp dest message -  Sends a CTCP to dest with message"),
        QStringLiteral("  /kick nick message  -  Kicks nick with message"),
        QStringLiteral("  /invite nick #channelname -  Invites nick to channelname"),
        QStringLiteral("  /topic topictext  -  Sets the Topic to topictext in current Channel"),
        QStringLiteral("  /omsg message  -  Sends message to Ops in Channel."),
        QStringLiteral("  /mode nickorchannel mode argument -  Sets mode in nickorchannel"),
        QStringLiteral("  /sound soundfile  -  Plays soundfile (.wav or .mid) in current Chat"),
        QStringLiteral("  /names #channelname  - List the users in #channelname"),
        QStringLiteral("  /statusclear  -  Clears the status list"),
        QStringLiteral("  /dns nickname  -  Gets the IP address for nickname"),
        QStringLiteral("----- End -----"),
    };
    return kLines;
}

void SlashCommands::ExecuteSlashCommand(Tpickeritem& record, ChatKind kind,
                                        const QByteArray& target, const QString& text) {
    if (!KindInfo(kind))
        return;
    const Entry* entry = FindCommand(text);
    if (!entry) {
        // The word as typed, so a mistyped command is easy to spot in the history.
        qsizetype end = 0;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        status_.AddStatus(QStringLiteral("Unknown command: ") + text.left(end));
        return;
    }
    if (entry->channelOnly && kind != kChannelKind)
        return;
    const Call call{record, kind, target, text.mid(qsizetype(std::strlen(entry->word)) + 1)};
    (this->*entry->run)(call);
}

// --- helpers

void SlashCommands::Send(const QByteArray& line) {
    sender_.SendServerLine(line, SendLane::User);
}

void SlashCommands::SendInPieces(const QByteArray& head, const QString& text,
                                 const QByteArray& tail) {
    if (!hooks_.textBudget) {
        Send(head + text.toUtf8() + tail);
        return;
    }
    for (const QByteArray& piece : SplitToBudget(text, hooks_.textBudget(head, tail)))
        Send(head + piece + tail);
}

QByteArray SlashCommands::OwnNick() const {
    return ownNick_.OwnNick();
}

// --- the chat itself

void SlashCommands::Help(const Call& call) {
    for (const QString& line : HelpLines())
        registry_.WriteChatLine(&call.record, line, kOriginServer);
}

void SlashCommands::StatusClear(const Call&) {
    status_.Clear();
}

void SlashCommands::ShowTopic(const Call& call) {
    registry_.WriteChatLine(&call.record, QByteArrayLiteral("TOPIC: ") + call.record.channel.topic,
                            kOriginServer);
}

void SlashCommands::Clear(const Call& call) {
    if (call.record.chatText)
        call.record.chatText->clear();
}

void SlashCommands::Leave(const Call& call) {
    switch (call.kind) {
    case kChannelKind:
        LeaveChannel(call.record, call.target);
        break;
    case kPrivateKind:
        registry_.ClosePrivateChat(call.target);
        break;
    case kDccKind:
        CloseDcc(call.record);
        break;
    default:
        break;
    }
}

void SlashCommands::LeaveChat(Tpickeritem& record) {
    // A copy: leaving closes the record, and the name is used until the end.
    const QByteArray target = record.IsChannel() ? record.name : record.nick;
    Leave(Call{record, record.kind, target, QString()});
}

void SlashCommands::LeaveChannel(Tpickeritem& record, const QByteArray& channel) {
    if (hooks_.leaveMessageOn && hooks_.leaveMessageOn() && hooks_.leaveMessage) {
        // An empty message would only earn an error reply from the server.
        const QString text = EscapeEntryCodes(hooks_.leaveMessage());
        if (!text.isEmpty())
            Send(lines::Privmsg(channel, text.toUtf8()));
    }
    Send(lines::Part(channel));
    events_.RaiseEvent(&record, ProgramEventId::YouLeavingChannel, channel);
    status_.AddStatus(QStringLiteral("Left ") + DecodeProtocolText(channel) + QStringLiteral("."));
    // By name: a reaction to the event may have closed the chat already.
    registry_.CloseChannelChat(channel);
}

// The chat the command was typed in, not the first DCC chat with that partner: two chats
// with one partner are possible, and a chat whose connection already ended must close too.
void SlashCommands::CloseDcc(Tpickeritem& record) {
    registry_.CloseThisDccChat(record);
}

// --- channels and the own nick

void SlashCommands::Join(const Call& call) {
    registry_.JoinChannel(call.argument.trimmed().toUtf8());
}

void SlashCommands::Nick(const Call& call) {
    const QString nick = call.argument.trimmed();
    if (!nick.isEmpty())
        registry_.ChangeNick(nick);
}

void SlashCommands::Names(const Call& call) {
    const QString name = call.argument.trimmed();
    if (name.isEmpty())
        return;
    if (registry_.FindChannelChat(name.toUtf8()))
        registry_.WriteChatLine(&call.record, QStringLiteral("*** You are already on ") + name,
                                kOriginServer);
    else
        inquiries_.AskNames(name.toUtf8(), QStringLiteral("display"), &call.record);
}

// --- inquiries, answered in this chat

// The nick is the first word: a second one would only make a line whose answer never
// matches the inquiry.
void SlashCommands::Whois(const Call& call) {
    const QByteArray nick = SplitWord(call.argument.trimmed()).word.toUtf8();
    if (!nick.isEmpty())
        inquiries_.AskWhois(nick, QStringLiteral("display"), &call.record);
}

void SlashCommands::Version(const Call& call) {
    const QByteArray nick = SplitWord(call.argument.trimmed()).word.toUtf8();
    if (!nick.isEmpty())
        inquiries_.AskVersion(nick, QStringLiteral("display"), &call.record);
}

void SlashCommands::Ping(const Call& call) {
    const QByteArray nick = SplitWord(call.argument.trimmed()).word.toUtf8();
    if (!nick.isEmpty())
        inquiries_.AskPing(nick, QStringLiteral("display"), &call.record);
}

void SlashCommands::Time(const Call& call) {
    const QByteArray nick = SplitWord(call.argument.trimmed()).word.toUtf8();
    if (!nick.isEmpty())
        inquiries_.AskTime(nick, QStringLiteral("display"), &call.record);
}

void SlashCommands::Dns(const Call& call) {
    const QString nick = SplitWord(call.argument.trimmed()).word;
    if (nick.isEmpty())
        return;
    if (inquiries_.AskDns(nick.toUtf8(), &call.record))
        registry_.WriteChatLine(&call.record,
                                QStringLiteral("- Finding IP Address for ") + nick +
                                    QStringLiteral("..."),
                                kOriginServer);
}

// --- messages

void SlashCommands::Action(const Call& call) {
    const QString& message = call.argument;
    if (IsBlank(message))
        return;
    registry_.WriteChatLine(&call.record,
                            QStringLiteral("* ") + DecodeProtocolText(OwnNick()) + u' ' + message,
                            kOriginYou);
    // The partner of a DCC chat reads the action in that chat, as other clients send theirs;
    // through the server it would land in a private chat instead.
    if (call.record.IsDcc()) {
        dccChats_.WriteDccChat(call.record, lines::Ctcp("ACTION " + message.toUtf8()) + "\r\n");
        return;
    }
    SendInPieces(lines::CtcpRequestHead(call.target, "ACTION"), message,
                 QByteArray(1, kCtcpDelimiter));
}

void SlashCommands::Msg(const Call& call) {
    const Split split = SplitWord(call.argument);
    if (split.word.isEmpty() || IsBlank(split.rest))
        return;
    registry_.WriteChatLine(&call.record,
                            QStringLiteral("-- Message to ") + split.word + QStringLiteral(": ") +
                                split.rest,
                            kOriginServer);
    SendInPieces(lines::Privmsg(split.word.toUtf8(), {}), split.rest, {});
}

void SlashCommands::Ctcp(const Call& call) {
    const Split split = SplitWord(call.argument);
    if (split.word.isEmpty() || IsBlank(split.rest))
        return;
    registry_.WriteChatLine(&call.record,
                            QStringLiteral("-- CTCP to ") + split.word + QStringLiteral(": ") +
                                split.rest,
                            kOriginServer);
    Send(lines::CtcpRequest(split.word.toUtf8(), split.rest.toUtf8()));
}

void SlashCommands::Omsg(const Call& call) {
    if (call.record.channel.ownRank != QStringLiteral("op") || IsBlank(call.argument))
        return;
    registry_.WriteChatLine(
        &call.record, QStringLiteral("-- Message to Ops Only: ") + call.argument, kOriginServer);
    const QByteArray own = OwnNick();
    // The nicks first: a sent line must not find the list changed under the loop.
    QList<QByteArray> ops;
    const NickList& nicks = call.record.nicks;
    for (int row = 0; row < nicks.Count(); ++row)
        if (nicks.Rank(row) == NickList::kOp && !SameIgnoringCase(nicks.Nick(row), own))
            ops.append(nicks.Nick(row));
    for (const QByteArray& op : ops)
        SendInPieces(lines::Privmsg(op, {}), call.argument, {});
}

void SlashCommands::Sound(const Call& call) {
    const QString file = call.argument.trimmed();
    if (file.isEmpty())
        return;
    if (hooks_.playSound)
        hooks_.playSound(file);
    registry_.WriteChatLine(&call.record,
                            QStringLiteral("* ") + DecodeProtocolText(OwnNick()) +
                                QStringLiteral(" Plays ") + file,
                            kOriginServer);
    Send(lines::CtcpRequest(call.target, "SOUND " + file.toUtf8()));
}

// --- channel operations

void SlashCommands::Kick(const Call& call) {
    const Split split = SplitWord(call.argument);
    if (split.word.isEmpty())
        return;
    Send(lines::Kick(call.target, split.word.toUtf8(), split.rest.toUtf8()));
}

void SlashCommands::Invite(const Call& call) {
    const Split split = SplitWord(call.argument);
    const QString channel = split.rest.trimmed();
    if (split.word.isEmpty() || channel.isEmpty())
        return;
    Send(lines::Invite(split.word.toUtf8(), channel.toUtf8()));
    status_.AddStatus(QStringLiteral("Invited ") + split.word + QStringLiteral(" to ") + channel +
                      QStringLiteral("."));
}

// A bare "/topic" would send an empty topic and wipe the channel's: it shows the topic
// instead, as "/showtopic" does, so the command is never silent.
void SlashCommands::Topic(const Call& call) {
    if (IsBlank(call.argument)) {
        ShowTopic(call);
        return;
    }
    Send(lines::Topic(call.target, call.argument.toUtf8()));
}

void SlashCommands::Mode(const Call& call) {
    const Split first = SplitWord(call.argument);
    if (first.word.isEmpty())
        return;
    const Split second = SplitWord(first.rest);
    const QString text = first.word + u' ' + second.word + u' ' + second.rest;
    registry_.WriteChatLine(&call.record, QStringLiteral("-- MODE: ") + text, kOriginServer);
    // "/mode #chan" asks for the modes: no blanks dangle after the last word.
    Send(lines::Mode(text.trimmed().toUtf8()));
}

} // namespace norvu
