#pragma once

#include <QByteArray>

namespace norvu::test {

// A queued offer comes back as the whole received line; these take it apart the way the
// user-line handling would before handing it on.
inline QByteArray SenderOf(const QByteArray& line) {
    return line.mid(1, line.indexOf('!') - 1);
}
inline QByteArray CtcpBodyOf(const QByteArray& line) {
    const qsizetype start = line.indexOf('\x01') + 1;
    return line.mid(start, line.lastIndexOf('\x01') - start);
}

} // namespace norvu::test
