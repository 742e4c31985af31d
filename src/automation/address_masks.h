#pragma once

#include <QByteArray>

namespace norvu {

// An IRC wildcard match of the whole text, ASCII letters ignoring case: "*" any run of
// characters, "?" one character.
bool IrcGlobMatches(const QByteArray& pattern, const QByteArray& text);

// Whether nick and address (user "@" host) match one of the masks of an auto-op list
// ("nick!user@host" each followed by ","). The nick and the user are "*" or the same
// ignoring case. A host of several labels is a wildcard pattern over the whole host, so
// "*.example.com" never reaches "evil.net"; a host of one label is "*" or the host's first
// label ("home" matches "home.example.com"), and a host without "." is one whole label.
bool AddressListMatches(const QByteArray& addressList, const QByteArray& nick,
                        const QByteArray& address);

} // namespace norvu
