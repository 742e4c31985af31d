#pragma once

#include <QByteArray>

namespace norvu {

// A line from a user, ":" nick "!" address " " command " " target [" " rest], cut into
// the fields its handlers work on.
struct UserLine {
    QByteArray raw;
    QByteArray nick;    // case kept
    QByteArray lnick;   // nick in lower case
    QByteArray address; // user id "@" host, lower case
    QByteArray command; // upper case
    QByteArray target;  // the whole remainder, without ":", when no blank follows
    QByteArray rest;    // after the blank that follows the target, one ":" removed
};

// False when the prefix holds no "!" or the line has fewer than four words.
bool CutUserLine(const QByteArray& line, UserLine& out);

} // namespace norvu
