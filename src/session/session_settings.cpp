/*
 * Derives the login values sent from the user's settings: the USER line's username, taken from the
 * email up to any "@" or else from the current nickname, and the nickname to open with, each
 * falling back to "norvu" when nothing usable remains.
 */
#include "session/session_settings.h"

namespace norvu {

namespace {

bool IsAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Servers refuse most punctuation and anything non-ASCII in the username field.
QByteArray ReduceToUserName(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        if (IsAsciiAlnum(c) || c == '_' || c == '-' || c == '.')
            out.append(char(c.unicode()));
    }
    // Keeps at most ten characters: "john.smith-jr" reduces to "john.smith".
    return out.left(10);
}

} // namespace

QByteArray UserNameFor(const SessionSettings& settings) {
    QString base = settings.email;
    const qsizetype at = base.indexOf('@');
    if (at >= 0)
        base.truncate(at);
    QByteArray user = ReduceToUserName(base);
    // An email with nothing usable before "@", such as "ü@x", reduces to empty, so the current
    // nickname is tried next.
    if (user.isEmpty())
        user = ReduceToUserName(settings.currentNick);
    return user.isEmpty() ? QByteArrayLiteral("norvu") : user;
}

QString LoginNick(const SessionSettings& settings) {
    // A nickname of only spaces counts as empty here.
    const QString current = settings.currentNick.trimmed();
    if (!current.isEmpty())
        return current;
    return settings.nicks.isEmpty() ? QStringLiteral("norvu") : settings.nicks.constFirst();
}

} // namespace norvu
