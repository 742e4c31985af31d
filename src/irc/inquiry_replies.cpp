/*
 * Feeds the server's numeric replies into pending inquiries. Install registers one handler per
 * numeric. Each handler finds the inquiry by its kind and the reply's first word, then adds to its
 * fields. Fields build up over several replies (whois parts, ban masks, names). Only the closing
 * replies (318, 368, NamesEnded) and each USERHOST entry hand the inquiry to ShowInquiryResult, so
 * the parts must arrive before their end.
 */
#include "irc/inquiry_replies.h"

#include "automation/program_events.h"
#include "irc/inquiries.h"
#include "irc/protocol_text.h"

namespace norvu {

namespace {

const QString kWhois = QStringLiteral("whois");
const QString kBanList = QStringLiteral("banlist");
// Must match the separator that inquiry_purposes splits the masks on.
constexpr char kMaskEnd = '\x01';

// The text after the first " :" (the trailing parameter); without one, the words after the
// first `skip` words, so a server that leaves the colon off a one-word text still counts.
QByteArray Trailing(const QByteArray& text, int skip) {
    // "bob id host * :Full Name" gives "Full Name". Without a colon, "bob id host * Jo" with skip
    // 4 gives "Jo".
    const qsizetype colon = text.indexOf(" :");
    if (colon >= 0)
        return text.mid(colon + 2);
    QList<QByteArray> words = text.split(' ');
    // Removing empty pieces stops doubled blanks from counting as words when `skip` is applied.
    words.removeAll(QByteArray());
    return words.mid(skip).join(' ');
}

// Where the inquiry is now: a reaction to an event may have started or ended others.
int PositionOf(Inquiries& inquiries, const Tinquiryitem* inquiry) {
    // Finds the inquiry by address, not by a stored position; returns -1 once the inquiry is no
    // longer in the list.
    for (int position = 0; position < inquiries.Count(); ++position)
        if (&inquiries.At(position) == inquiry)
            return position;
    return -1;
}

bool IsNumber(const QByteArray& word) {
    bool ok = false;
    word.toLongLong(&ok);
    return ok;
}

} // namespace

InquiryReplies::InquiryReplies(Inquiries& inquiries, ProgramEvents& events)
    : inquiries_(inquiries), events_(events) {}

void InquiryReplies::Install(ReplyTable& table) {
    using Member = void (InquiryReplies::*)(const ServerLine&);
    struct Row {
        const char* number;
        int minFields; // prefix, command, target, then the words each row reads
        Member handler;
    };
    static constexpr Row kRows[] = {
        {"302", 3, &InquiryReplies::OnUserHost},      {"311", 6, &InquiryReplies::OnWhoisUser},
        {"312", 5, &InquiryReplies::OnWhoisServer},   {"313", 4, &InquiryReplies::OnWhoisOperator},
        {"317", 6, &InquiryReplies::OnWhoisIdle},     {"318", 4, &InquiryReplies::OnWhoisEnd},
        {"319", 4, &InquiryReplies::OnWhoisChannels}, {"367", 5, &InquiryReplies::OnBan},
        {"368", 4, &InquiryReplies::OnBanListEnd},
    };
    for (const Row& row : kRows) {
        // The member pointer is copied into each lambda so every row calls its own handler on this
        // object.
        const Member handler = row.handler;
        table.Add(row.number, row.minFields,
                  [this, handler](const ServerLine& line) { (this->*handler)(line); });
    }
}

// "nick*=+user@host other=-id@host2": the "*" marks an operator, "+" or "-" the away state.
// Each entry answers the newest USERHOST inquiry of its nick.
void InquiryReplies::OnUserHost(const ServerLine& line) {
    for (const QByteArray& entry : line.Words()) {
        const qsizetype equals = entry.indexOf('=');
        // Skips entries with no "=" and entries that start with "=", which have no nick.
        if (equals <= 0)
            continue;
        QByteArray nick = entry.left(equals).trimmed();
        // The trailing "*" is the operator mark, not part of the nick.
        if (nick.endsWith('*'))
            nick.chop(1);
        const qsizetype at = entry.indexOf('@', equals);
        if (nick.isEmpty() || at < 0)
            continue;
        const int position = inquiries_.FindInquiry(QStringLiteral("dnsuserhost"), nick);
        if (position < 0)
            continue;
        inquiries_.At(position).host = entry.mid(at + 1).trimmed();
        // Each entry is shown as soon as it is filled, since one 302 line may answer several
        // nicks.
        inquiries_.ShowInquiryResult(position);
    }
}

Tinquiryitem* InquiryReplies::Whois(const ServerLine& line) {
    const QList<QByteArray> words = line.Words();
    return words.isEmpty() ? nullptr : inquiries_.Find(kWhois, words.constFirst());
}

// "nick user host * :Full Name"
void InquiryReplies::OnWhoisUser(const ServerLine& line) {
    Tinquiryitem* inquiry = Whois(line);
    if (!inquiry)
        return;
    const QList<QByteArray> words = line.Words();
    inquiry->userHost = words.at(1) + '@' + words.at(2);
    inquiry->fullName = Trailing(line.text, 4);
}

// "nick irc.example.org :Server description": the server and its description as sent.
void InquiryReplies::OnWhoisServer(const ServerLine& line) {
    Tinquiryitem* inquiry = Whois(line);
    if (!inquiry)
        return;
    const QByteArray text = line.text.trimmed();
    // Drops the first word (the nick) and keeps the rest as sent: "bob irc.example.org :desc"
    // gives "irc.example.org :desc".
    inquiry->server = text.mid(text.indexOf(' ') + 1).trimmed();
}

void InquiryReplies::OnWhoisOperator(const ServerLine& line) {
    if (Tinquiryitem* inquiry = Whois(line))
        inquiry->oper = "yes";
}

// "nick 42 1700000000 :seconds idle, signon time"
void InquiryReplies::OnWhoisIdle(const ServerLine& line) {
    Tinquiryitem* inquiry = Whois(line);
    const QList<QByteArray> words = line.Words();
    // Both numbers must parse, or the reply is ignored and the idle fields stay empty.
    if (!inquiry || !IsNumber(words.at(1)) || !IsNumber(words.at(2)))
        return;
    // "42" is stored as "42 secs.", the form DisplayWhois prints after "idle for".
    inquiry->idle = words.at(1) + " secs.";
    inquiry->signOn = words.at(2);
}

// "nick :@#a +#b": a long list comes in several replies.
void InquiryReplies::OnWhoisChannels(const ServerLine& line) {
    if (Tinquiryitem* inquiry = Whois(line))
        inquiry->channels = (inquiry->channels + ' ' + Trailing(line.text, 1)).trimmed();
}

void InquiryReplies::OnWhoisEnd(const ServerLine& line) {
    const QList<QByteArray> words = line.Words();
    const int position = inquiries_.FindInquiry(kWhois, words.constFirst());
    if (position < 0)
        return;
    const Tinquiryitem& inquiry = inquiries_.At(position);
    ProgramEvent event;
    event.chat = inquiry.chat;
    event.event = QStringLiteral("Response to my WHOIS");
    event.nick = inquiry.target;
    // The details go in the order channels, sign-on, idle, operator, server, each decoded from
    // protocol bytes.
    event.details = {DecodeProtocolText(inquiry.channels), DecodeProtocolText(inquiry.signOn),
                     DecodeProtocolText(inquiry.idle), DecodeProtocolText(inquiry.oper),
                     DecodeProtocolText(inquiry.server)};
    event.address = inquiry.fullName;
    event.subject = DecodeProtocolText(inquiry.userHost);
    events_.RaiseEvent(event);
    // The event's reactions may have started or ended inquiries, so the position is looked up
    // again by address rather than reused.
    inquiries_.ShowInquiryResult(PositionOf(inquiries_, &inquiry));
}

// "#chan mask setter time"
void InquiryReplies::OnBan(const ServerLine& line) {
    const QList<QByteArray> words = line.Words();
    if (Tinquiryitem* inquiry = inquiries_.Find(kBanList, words.at(0)))
        inquiry->banMasks += words.at(1) + kMaskEnd;
}

void InquiryReplies::OnBanListEnd(const ServerLine& line) {
    const QByteArray channel = line.Words().constFirst();
    const int position = inquiries_.FindInquiry(kBanList, channel);
    if (position < 0)
        return;
    const Tinquiryitem& inquiry = inquiries_.At(position);
    events_.RaiseEvent(inquiry.chat, QStringLiteral("Received Banlist"), channel);
    // Position is looked up again after the event, for the same reason as in OnWhoisEnd.
    inquiries_.ShowInquiryResult(PositionOf(inquiries_, &inquiry));
}

void InquiryReplies::AddNames(const QByteArray& channel, const QByteArray& names) {
    if (Tinquiryitem* inquiry = inquiries_.Find(QStringLiteral("names"), channel))
        inquiry->names += names;
}

void InquiryReplies::NamesEnded(const QByteArray& channel) {
    inquiries_.ShowInquiryResult(inquiries_.FindInquiry(QStringLiteral("names"), channel));
}

} // namespace norvu
