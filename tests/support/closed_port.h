#pragma once

#include <QString>
#include <QtGlobal>

namespace norvu::test {

// A loopback port on which nothing listens, for as long as the object lives. A port that was
// merely free a moment ago may be taken by a test running in parallel (an ngircd, a fake
// server) and then answer; this one is held by a socket bound without listening, which
// refuses every connection and keeps everyone else from binding the port.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    // 0 when no port could be reserved.
    quint16 Port() const { return port_; }
    QString Text() const { return QString::number(port_); }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

} // namespace norvu::test
