#pragma once

#include "handlers/user_line.h"

#include <QByteArray>

namespace norvu {

class Inquiries;
class ProgramEvents;

// CTCP replies received in a NOTICE: the answers to our VERSION, TIME and PING inquiries.
class CtcpReplies {
public:
    CtcpReplies(Inquiries& inquiries, ProgramEvents& events);

    // body: the trimmed text between the delimiters. True when the reply is of a kind
    // handled here (used, or dropped because nobody asked or it is malformed); false for
    // any other reply, which is then shown as a plain notice.
    bool HandleCtcpReply(const UserLine& line, const QByteArray& body);

private:
    Inquiries& inquiries_;
    ProgramEvents& events_;
};

} // namespace norvu
