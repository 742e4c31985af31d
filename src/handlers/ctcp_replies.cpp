#include "handlers/ctcp_replies.h"

#include "base/program_events.h"
#include "base/protocol_text.h"
#include "handlers/inquiries.h"

#include <array>
#include <optional>

namespace norvu {

namespace {

// The reply text as it is stored, or nothing when the reply is dropped.
using Conversion = std::optional<QByteArray> (*)(const QByteArray& reply, qint64 now);

std::optional<QByteArray> AsIs(const QByteArray& reply, qint64) {
    return reply;
}

// The reply echoes the seconds of our request; the result is the round trip.
std::optional<QByteArray> RoundTrip(const QByteArray& reply, qint64 now) {
    if (reply.isEmpty() || reply.size() > 18)
        return std::nullopt;
    for (const char c : reply)
        if (c < '0' || c > '9')
            return std::nullopt;
    return QByteArray::number(now - reply.toLongLong()) + " secs.";
}

struct ReplyKind {
    const char* kind; // the inquiry kind and the body's first word, lower case
    qsizetype skip;   // characters before the reply text
    QByteArray Tinquiryitem::*result;
    ProgramEventId event;
    Conversion convert;
};

const std::array<ReplyKind, 3> kReplyKinds = {{
    {"version", 8, &Tinquiryitem::version, ProgramEventId::ResponseToMyVersion, &AsIs},
    {"time", 5, &Tinquiryitem::time, ProgramEventId::ResponseToMyTime, &AsIs},
    {"ping", 5, &Tinquiryitem::ping, ProgramEventId::ResponseToMyPing, &RoundTrip},
}};

} // namespace

CtcpReplies::CtcpReplies(Inquiries& inquiries, ProgramEvents& events)
    : inquiries_(inquiries), events_(events) {}

bool CtcpReplies::HandleCtcpReply(const UserLine& line, const QByteArray& body) {
    for (const ReplyKind& reply : kReplyKinds) {
        const QByteArray kind(reply.kind);
        if (body.left(kind.size()).toLower() != kind)
            continue;
        const QByteArray text = body.mid(reply.skip);
        const std::optional<QByteArray> result = reply.convert(text, inquiries_.UnixNow());
        if (!result)
            return true;
        const QString kindName = QString::fromLatin1(kind);
        const int position = inquiries_.FindInquiry(kindName, line.lnick);
        if (position < 0)
            return true;
        inquiries_.At(position).*reply.result = *result;
        inquiries_.ShowInquiryResult(position);
        events_.RaiseEvent(nullptr, reply.event, line.nick, text, DecodeProtocolText(line.address));
        return true;
    }
    return false;
}

} // namespace norvu
