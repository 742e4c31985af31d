#pragma once

#include "session/reply_table.h"

#include <QString>

namespace norvu {

class StatusHistory;

// The server's error replies (400 to 599) that no other handler takes: each is shown as
// one readable line in the status history, so a refused command is never silent.
class ErrorReplies {
public:
    explicit ErrorReplies(StatusHistory& status) : status_(status) {}
    // The table's fallback for 400 to 599: numbers with a row of their own (the nickname
    // refusals) stay with it, whether that row comes before or after.
    void Install(ReplyTable& table);
    void OnError(const ServerLine& line);

    // "#chan :Cannot send to channel" -> "#chan: Cannot send to channel.": the parameters,
    // then the server's message, codes removed; the number stands in for a missing message.
    static QString ReadableError(const QByteArray& number, const QByteArray& text);

private:
    StatusHistory& status_;
};

} // namespace norvu
