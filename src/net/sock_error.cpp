/*
 * Turns platform error numbers into the texts used in socket error messages and throws them as
 * ESockError. Lookup numbers come from a fixed table and errno values from the system.
 * FormatSockError fills a pattern's %d and %s with the number and that text, and ThrowSockError
 * raises the result with the number kept as Code().
 */
#include "net/sock_error.h"

#include <array>
#include <cstring>
#include <utility>

namespace norvu {

namespace {

constexpr std::array<std::pair<int, const char*>, 4> kLookupTexts{{
    {kHostNotFound, "Host not found"},
    {kTryAgain, "Non-Authoritative Host not found"},
    {kNoRecovery, "Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
    {kNoData, "Valid name, no data record of requested type"},
}};

constexpr std::array<std::pair<SocketInfo, const char*>, 13> kInfoTexts{{
    {SocketInfo::Inactive, "Inactive"},
    {SocketInfo::LookingUp, "Looking-up a host name"},
    {SocketInfo::Connecting, "Connecting"},
    {SocketInfo::Connection, "Connection"},
    {SocketInfo::Listening, "Listening"},
    {SocketInfo::ReceivingData, "Receiving Data"},
    {SocketInfo::SendingData, "Sending Data"},
    {SocketInfo::Closed, "Closed"},
    {SocketInfo::TimedOut, "Connection timed out"},
    {SocketInfo::Accepting, "Accepting connection"},
    {SocketInfo::NoSuchSocket, "Error: No such socket"},
    {SocketInfo::Rejecting, "Rejecting Connection"},
    {SocketInfo::Disconnected, "Disconnected"},
}};

} // namespace

QString SocketInfoText(SocketInfo code) {
    for (const auto& [info, text] : kInfoTexts)
        if (info == code)
            return QString::fromLatin1(text);
    return QString();
}

QString SockErrorText(int code) {
    // The table is searched first, and the lookup numbers (11001 to 11004) lie above the errno
    // range tested below, so they never reach strerror.
    for (const auto& [number, text] : kLookupTexts)
        if (number == code)
            return QString::fromLatin1(text);
    // errno values are small and positive; anything else has no system text.
    if (code > 0 && code < 4096) {
        const QString text = QString::fromLocal8Bit(std::strerror(code));
        // A system text that begins with "Unknown error" carries nothing, so it falls through to
        // the numbered form.
        if (!text.startsWith(QLatin1String("Unknown error")))
            return text;
    }
    return QStringLiteral("Unknown Error %1").arg(code);
}

QString FormatSockError(const char* pattern, int code) {
    QString out;
    for (const char* p = pattern; *p; ++p) {
        // Each marker consumes two characters, and any other character is copied as it is,
        // including a lone trailing %. For example kConnecting with 11001 gives "Error 11001 (Host
        // not found) connecting".
        if (p[0] == '%' && p[1] == 'd') {
            out += QString::number(code);
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            out += SockErrorText(code);
            ++p;
        } else {
            out += QLatin1Char(*p);
        }
    }
    return out;
}

void ThrowSockError(const char* pattern, int code) {
    throw ESockError(FormatSockError(pattern, code).toStdString(), code);
}

} // namespace norvu
