#include "handlers/inquiry_replies.h"

#include "base/program_events.h"
#include "base/protocol_text.h"
#include "handlers/inquiries.h"

namespace norvu {

namespace {

const QString kWhois = QStringLiteral("whois");
const QString kBanList = QStringLiteral("banlist");
constexpr char kMaskEnd = '\x01';

// The text after the first " :" (the trailing parameter); without one, the words after the
// first `skip` words, so a server that leaves the colon off a one-word text still counts.
QByteArray Trailing(const QByteArray& text, int skip) {
    const qsizetype colon = text.indexOf(" :");
    if (colon >= 0)
        return text.mid(colon + 2);
    QList<QByteArray> words = text.split(' ');
    words.removeAll(QByteArray());
    return words.mid(skip).join(' ');
}

// Where the inquiry is now: a reaction to an event may have started or ended others.
int PositionOf(Inquiries& inquiries, const Tinquiryitem* inquiry) {
    for (int position = 0; position < inquiries.Count(); ++position)
        if (&inquiries.At(position) == inquiry)
            return position;
    return -1;
}

// The parameters before the trailing text: "bob ~b host * :Real Name" gives bob, ~b, host
// and *. A reply whose fields all sit in its trailing text ("bob :Real Name") has only those
// and so cannot pass for a whole one.
QList<QByteArray> MiddleWords(const ServerLine& line) {
    const qsizetype textStart = line.raw.size() - line.text.size();
    if (textStart > 0 && line.raw.at(textStart - 1) == ':')
        return {}; // the text began with ":": all of it is trailing
    const qsizetype colon = line.text.indexOf(" :");
    QList<QByteArray> words = (colon < 0 ? line.text : line.text.left(colon)).split(' ');
    words.removeAll(QByteArray());
    return words;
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
    using Member = void (InquiryReplies::*)(const ServerLine&, const QList<QByteArray>&);
    struct Row {
        const char* number;
        int params; // the parameters before the trailing text that the handler reads
        Member handler;
    };
    static constexpr Row kRows[] = {
        {"311", 3, &InquiryReplies::OnWhoisUser},     {"312", 2, &InquiryReplies::OnWhoisServer},
        {"313", 1, &InquiryReplies::OnWhoisOperator}, {"317", 3, &InquiryReplies::OnWhoisIdle},
        {"318", 1, &InquiryReplies::OnWhoisEnd},      {"319", 1, &InquiryReplies::OnWhoisChannels},
        {"367", 2, &InquiryReplies::OnBan},           {"368", 1, &InquiryReplies::OnBanListEnd},
    };
    for (const Row& row : kRows) {
        const Member handler = row.handler;
        const int params = row.params;
        table.Add(row.number, 3 + params, [this, handler, params](const ServerLine& line) {
            const QList<QByteArray> words = MiddleWords(line);
            if (words.size() >= params)
                (this->*handler)(line, words);
        });
    }
    // The USERHOST entries are all in the trailing text; an empty answer is an answer.
    table.Add("302", 3, [this](const ServerLine& line) { OnUserHost(line); });
}

// "nick*=+user@host other=-id@host2": the "*" marks an operator, "+" or "-" the away state.
// Each entry answers the newest USERHOST inquiry of its nick.
void InquiryReplies::OnUserHost(const ServerLine& line) {
    for (const QByteArray& entry : line.Words()) {
        const qsizetype equals = entry.indexOf('=');
        if (equals <= 0)
            continue;
        QByteArray nick = entry.left(equals).trimmed();
        if (nick.endsWith('*'))
            nick.chop(1);
        const qsizetype at = entry.indexOf('@', equals);
        if (nick.isEmpty() || at < 0)
            continue;
        const int position = inquiries_.FindInquiry(QStringLiteral("dnsuserhost"), nick);
        if (position < 0)
            continue;
        inquiries_.At(position).host = entry.mid(at + 1).trimmed();
        inquiries_.ShowInquiryResult(position);
    }
}

Tinquiryitem* InquiryReplies::Whois(const QList<QByteArray>& params) {
    return inquiries_.Find(kWhois, params.constFirst());
}

// "nick user host * :Full Name"
void InquiryReplies::OnWhoisUser(const ServerLine& line, const QList<QByteArray>& params) {
    Tinquiryitem* inquiry = Whois(params);
    if (!inquiry)
        return;
    inquiry->userHost = params.at(1) + '@' + params.at(2);
    inquiry->fullName = Trailing(line.text, 4);
}

// "nick irc.example.org :Server description": the server and its description as sent.
void InquiryReplies::OnWhoisServer(const ServerLine& line, const QList<QByteArray>& params) {
    Tinquiryitem* inquiry = Whois(params);
    if (!inquiry)
        return;
    const QByteArray text = line.text.trimmed();
    inquiry->server = text.mid(text.indexOf(' ') + 1).trimmed();
}

void InquiryReplies::OnWhoisOperator(const ServerLine&, const QList<QByteArray>& params) {
    if (Tinquiryitem* inquiry = Whois(params))
        inquiry->oper = "yes";
}

// "nick 42 1700000000 :seconds idle, signon time"
void InquiryReplies::OnWhoisIdle(const ServerLine&, const QList<QByteArray>& params) {
    Tinquiryitem* inquiry = Whois(params);
    if (!inquiry || !IsNumber(params.at(1)) || !IsNumber(params.at(2)))
        return;
    inquiry->idle = params.at(1) + " secs.";
    inquiry->signOn = params.at(2);
}

// "nick :@#a +#b": a long list comes in several replies. They are appended in place and
// only while the list is short: a server repeating 319 must cost neither memory nor a copy
// of the whole list per reply.
void InquiryReplies::OnWhoisChannels(const ServerLine& line, const QList<QByteArray>& params) {
    Tinquiryitem* inquiry = Whois(params);
    if (!inquiry)
        return;
    QByteArray& channels = inquiry->channels;
    for (const QByteArray& channel : Trailing(line.text, 1).split(' ')) {
        if (channel.isEmpty())
            continue;
        if (channels.size() + 1 + channel.size() > kMaxWhoisChannelBytes)
            return;
        if (!channels.isEmpty())
            channels += ' ';
        channels += channel;
    }
}

void InquiryReplies::OnWhoisEnd(const ServerLine&, const QList<QByteArray>& params) {
    const Tinquiryitem* found = Whois(params);
    // Servers end the whois of a nick that is not on IRC too (after "No such nick"): without
    // the user's address there is no answer to show, nor a host to ignore, and the inquiry
    // waits until it expires.
    if (!found || found->userHost.isEmpty())
        return;
    const Tinquiryitem& inquiry = *found;
    ProgramEvent event;
    event.chat = inquiry.chat;
    event.event = ProgramEventId::ResponseToMyWhois;
    event.nick = inquiry.target;
    event.details = {DecodeProtocolText(inquiry.channels), DecodeProtocolText(inquiry.signOn),
                     DecodeProtocolText(inquiry.idle), DecodeProtocolText(inquiry.oper),
                     DecodeProtocolText(inquiry.server)};
    event.address = inquiry.fullName;
    event.subject = DecodeProtocolText(inquiry.userHost);
    events_.RaiseEvent(event);
    inquiries_.ShowInquiryResult(PositionOf(inquiries_, &inquiry));
}

// "#chan mask setter time"
void InquiryReplies::OnBan(const ServerLine&, const QList<QByteArray>& params) {
    if (Tinquiryitem* inquiry = inquiries_.Find(kBanList, params.at(0)))
        inquiry->banMasks += params.at(1) + kMaskEnd;
}

void InquiryReplies::OnBanListEnd(const ServerLine&, const QList<QByteArray>& params) {
    const QByteArray channel = params.constFirst();
    const int position = inquiries_.FindInquiry(kBanList, channel);
    if (position < 0)
        return;
    const Tinquiryitem& inquiry = inquiries_.At(position);
    events_.RaiseEvent(inquiry.chat, ProgramEventId::ReceivedBanlist, channel);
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
