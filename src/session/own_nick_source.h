#pragma once

#include <QByteArray>

namespace norvu {

// The user's nickname as the server knows it: the bytes it arrived with, so a nick that is
// not UTF-8 still matches itself. The session implements it.
class OwnNickSource {
public:
    virtual QByteArray OwnNick() const = 0;

protected:
    ~OwnNickSource() = default;
};

} // namespace norvu
