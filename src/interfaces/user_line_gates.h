#pragma once

#include <QByteArray>

namespace norvu {

// The ignore and flood checks applied to PRIVMSG and NOTICE before they are handled. The
// ignore list and flood protection register theirs into UserLineHandler::Gates(); a
// message passes when no gate drops it, so with none registered everything passes.
class UserLineGates {
public:
    virtual ~UserLineGates() = default;
    // The sender (nick in lower case, address in lower case) is on the ignore list.
    virtual bool IsIgnored(const QByteArray& lnick, const QByteArray& address) = 0;
    // Flood protection is switched on (floodprotection in IGNORE).
    virtual bool FloodProtectionOn() const = 0;
    // Counts the message; true when the sender is flooding and the line is to be dropped.
    virtual bool CheckFlood(const QByteArray& target, const QByteArray& nick,
                            const QByteArray& address) = 0;
};

} // namespace norvu
