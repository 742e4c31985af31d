/*
 * Hands each CTCP request body to the first row of an ordered table whose match kind and
 * lower-case text fit it; a body that fits no row is dropped. The handlers answer through the
 * server line sender on the automatic lane and raise program events. ACTION is written into the
 * open channel chat or the private chat. SOUND goes to the sound requests, and each DCC request
 * goes to the registered DCC handlers. Reply texts and the TIME clock come from hooks read on
 * every call.
 */
#include "handlers/ctcp_requests.h"
#include "session/line_builders.h"

#include "base/entry_codes.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "chat/chat_registry.h"
#include "handlers/messages.h"
#include "handlers/sound_requests.h"

#include <QLocale>
#include <array>

namespace norvu {

namespace {

enum class Match {
    FirstWord, // the body up to its first blank (empty without a blank)
    Whole,     // the whole body
    Prefix,    // the body's first characters
};

// One table row; handler is a member pointer, called on the CtcpRequests that owns the table.
struct Request {
    Match match;
    const char* text; // lower case
    void (CtcpRequests::*handler)(const UserLine&, const QByteArray&);
};

// Only the body is lower-cased, so a row's text must already be lower case. For example, "SOUND
// boom.wav" has its blank at 5, and left(5) lowered is "sound", a FirstWord match. A bare "SOUND"
// has no blank and so never matches.
bool Matches(const Request& request, const QByteArray& body) {
    const QByteArray text(request.text);
    switch (request.match) {
    case Match::FirstWord: {
        const qsizetype blank = body.indexOf(' ');
        return blank >= 0 && body.left(blank).toLower() == text;
    }
    case Match::Whole:
        return body.toLower() == text;
    case Match::Prefix:
        return body.left(text.size()).toLower() == text;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

// Entry-code placeholders in a user's reply text are replaced before it becomes UTF-8 bytes.
QByteArray Converted(const QString& text) {
    return EscapeEntryCodes(text).toUtf8();
}

} // namespace

CtcpRequests::CtcpRequests(ChatRegistry& registry, ProgramEvents& events, SoundRequests& sounds,
                           ServerLineSender& sender, Hooks hooks)
    : registry_(registry), events_(events), sounds_(sounds), sender_(sender),
      hooks_(std::move(hooks)) {}

// The table is built once. Whole rows mean that "VERSION x" is not answered, while Prefix lets
// "PING 1712" reach Ping with the whole body.
void CtcpRequests::HandleCtcpRequest(const UserLine& line, const QByteArray& body) {
    // The order matters: "dcc send " is tried before the other DCC requests.
    static const std::array<Request, 9> kRequests = {{
        {Match::FirstWord, "sound", &CtcpRequests::Sound},
        {Match::Whole, "version", &CtcpRequests::Version},
        {Match::Whole, "time", &CtcpRequests::Time},
        {Match::Prefix, "ping", &CtcpRequests::Ping},
        {Match::Prefix, "action", &CtcpRequests::Action},
        {Match::Prefix, "dcc send ", &CtcpRequests::DccSend},
        {Match::Prefix, "dcc accept ", &CtcpRequests::DccAccept},
        {Match::Prefix, "dcc chat chat", &CtcpRequests::DccChat},
        {Match::Prefix, "dcc resume", &CtcpRequests::DccResume},
    }};
    // The return after the first match means one body runs at most one handler.
    for (const Request& request : kRequests) {
        if (Matches(request, body)) {
            (this->*request.handler)(line, body);
            return;
        }
    }
}

// The format follows the machine's system locale, so the same moment can read differently on two
// systems.
QByteArray CtcpRequests::LocalTimeText(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    return (locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
            locale.toString(when.time(), QLocale::LongFormat))
        .toUtf8();
}

void CtcpRequests::Send(const QByteArray& line) {
    // Answers the program gives on its own: they wait behind the user's lines.
    sender_.SendServerLine(line, SendLane::Automatic);
}

// Whitespace-only text counts as empty; the sent text goes through Converted like the VERSION
// answer.
void CtcpRequests::SendOptionalText(const UserLine& line, const CtcpReplyText& reply) {
    // An empty PRIVMSG would only earn an error reply from the server.
    if (reply.on && !reply.text.trimmed().isEmpty())
        Send(lines::Privmsg(line.lnick, Converted(reply.text)));
}

void CtcpRequests::Sound(const UserLine& line, const QByteArray& body) {
    sounds_.HandleSoundCtcp(line, body);
}

// With no hook, the option off or a blank text, nothing is sent and no event is raised, so the
// request goes unanswered.
void CtcpRequests::Version(const UserLine& line, const QByteArray&) {
    const CtcpReplyText reply = hooks_.versionReply ? hooks_.versionReply() : CtcpReplyText{};
    if (!reply.on || reply.text.trimmed().isEmpty())
        return;
    Send(lines::CtcpReply(line.lnick, "VERSION " + Converted(reply.text)));
    events_.RaiseEvent(nullptr, ProgramEventId::InboundVersion, line.nick, {},
                       DecodeProtocolText(line.address));
}

void CtcpRequests::Time(const UserLine& line, const QByteArray&) {
    // The TIME answer is sent whatever the option says; only the extra PRIVMSG depends on it.
    const QDateTime now = hooks_.localNow ? hooks_.localNow() : QDateTime::currentDateTime();
    Send(lines::CtcpReply(line.lnick, "TIME " + LocalTimeText(now)));
    SendOptionalText(line, hooks_.timeReply ? hooks_.timeReply() : CtcpReplyText{});
    events_.RaiseEvent(nullptr, ProgramEventId::InboundTime, line.nick, {},
                       DecodeProtocolText(line.address));
}

void CtcpRequests::Ping(const UserLine& line, const QByteArray& body) {
    // The body goes back byte for byte: the asker compares it with what it sent.
    Send(lines::CtcpReply(line.lnick, body));
    // The optional PRIVMSG follows the echoed reply, so the asker gets the CTCP answer first.
    SendOptionalText(line, hooks_.pingReply ? hooks_.pingReply() : CtcpReplyText{});
    events_.RaiseEvent(nullptr, ProgramEventId::InboundPing, line.nick, {},
                       DecodeProtocolText(line.address));
}

// mid(7) skips "action" plus its blank. From nick "ann", "ACTION waves" gives "*ann waves". A
// channel action for a channel with no open chat is dropped without an event.
void CtcpRequests::Action(const UserLine& line, const QByteArray& body) {
    const QByteArray text = "*" + line.nick + " " + body.mid(7);
    if (line.channel.isEmpty()) {
        registry_.InboundPrivateMessage(line.nick, line.address, text);
        return;
    }
    Tpickeritem* chat = registry_.FindChannelChat(line.channel);
    if (!chat)
        return;
    registry_.WriteChatLine(chat, TargetMark(line) + text, kOriginOther);
    events_.RaiseEvent(chat, ProgramEventId::InboundAction, line.nick, {},
                       DecodeProtocolText(body.mid(7)));
}

// DCC requests count only when sent to us: an offer to a channel would reach every member.
bool CtcpRequests::ToUsAlone(const UserLine& line) {
    return line.channel.isEmpty();
}

// Each DCC handler takes the sender's nick, address, the whole body and the raw line; how the
// boolean results end the asking is up to FilterList::AnyOf.
void CtcpRequests::DccSend(const UserLine& line, const QByteArray& body) {
    if (!ToUsAlone(line))
        return;
    dccHandlers_.AnyOf([&](DccOfferHandler& handler) {
        return handler.HandleDccSendOffer(line.nick, line.address, body, line.raw);
    });
}

void CtcpRequests::DccAccept(const UserLine& line, const QByteArray& body) {
    if (!ToUsAlone(line))
        return;
    dccHandlers_.AnyOf(
        [&](DccOfferHandler& handler) { return handler.HandleDccAccept(line.nick, body); });
}

void CtcpRequests::DccChat(const UserLine& line, const QByteArray& body) {
    if (!ToUsAlone(line))
        return;
    dccHandlers_.AnyOf([&](DccOfferHandler& handler) {
        return handler.HandleDccChatOffer(line.nick, line.address, body, line.raw);
    });
}

void CtcpRequests::DccResume(const UserLine& line, const QByteArray& body) {
    if (!ToUsAlone(line))
        return;
    dccHandlers_.AnyOf([&](DccOfferHandler& handler) {
        return handler.HandleDccResume(line.nick, line.address, body);
    });
}

} // namespace norvu
