#include "handlers/error_replies.h"

#include "base/protocol_text.h"
#include "base/status_history.h"
#include "base/strip_codes.h"

namespace norvu {

namespace {

constexpr int kFirstError = 400;
constexpr int kLastError = 599;

QByteArray Plain(const QByteArray& text) {
    return StatusLineText(text);
}

} // namespace

void ErrorReplies::Install(ReplyTable& table) {
    // Only the numbers nobody else handles, whenever their handlers are installed.
    table.SetFallback(kFirstError, kLastError, 3,
                      [this](const ServerLine& line) { OnError(line); });
}

void ErrorReplies::OnError(const ServerLine& line) {
    status_.AddStatus(ReadableError(line.command, line.text));
}

QString ErrorReplies::ReadableError(const QByteArray& number, const QByteArray& text) {
    // The parameters end where the trailing message starts; a reply without one is all
    // message ("You have not registered").
    const qsizetype colon = text.indexOf(" :");
    const QByteArray params = colon < 0 ? QByteArray() : Plain(text.left(colon));
    QByteArray message = Plain(colon < 0 ? text : text.mid(colon + 2));
    if (!message.isEmpty() && !QByteArray(".!?").contains(message.back()))
        message += '.';
    if (message.isEmpty()) // nothing but the number tells what went wrong
        message = "Server error " + QByteArray::number(number.toInt()) + '.';
    return DecodeProtocolText(params.isEmpty() ? message : params + ": " + message);
}

} // namespace norvu
