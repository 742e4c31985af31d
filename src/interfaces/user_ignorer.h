#pragma once

#include <QByteArray>

namespace norvu {

// How long the chat menu's ignore commands ignore a user.
enum class IgnoreLength { FiveMinutes, TenMinutes, ThirtyMinutes, SixtyMinutes, Permanent };

// The chat menu's ignore commands: the user's address is asked for first, and the ignore
// list takes the user with it once the answer comes.
class UserIgnorer {
public:
    virtual ~UserIgnorer() = default;
    virtual void IgnoreUser(const QByteArray& nick, IgnoreLength length) = 0;
};

} // namespace norvu
