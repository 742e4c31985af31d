#pragma once

#include <QByteArray>

namespace norvu {

class ServerTraits;

// A line from a user, cut into its fields:
//   ":" nick "!" address " " command " " target [" " rest]
// Names keep their bytes; only display text is decoded.
struct UserLine {
    QByteArray raw;
    QByteArray nick;    // as received, case kept
    QByteArray lnick;   // nick in lower case (ASCII)
    QByteArray address; // user "@" host, lower case
    QByteArray command; // upper case
    // The word after the command. When nothing follows it, the remainder without its
    // leading ":" (so ":a!b@c NICK :new" has the target "new").
    QByteArray target;
    // The channel the target names under the server's channel types (without the marks of
    // "@#chan"); empty when the target is not a channel (a message to us).
    QByteArray channel;
    QByteArray rest; // after the blank that follows the target, one leading ":" removed
    bool hasRest = false;
    // Fields present: nick and address count as two, then command, target and each word
    // of rest. Handlers check their minimum against it.
    int fields = 0;
};

// How a message to part of a channel ("@#chan": its operators) is marked in the channel's
// chat: "[@#chan] "; empty for a message to the whole channel or to us.
QByteArray TargetMark(const UserLine& line);

// Cuts a received line. False when it is not a user line: no ":" at the start, no "!" in
// the prefix, or no command.
bool CutUserLine(const QByteArray& line, const ServerTraits& traits, UserLine& out);

} // namespace norvu
