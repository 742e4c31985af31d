#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>

namespace norvu::test {

constexpr int kWaitMs = 5000;

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int ms = kWaitMs) {
    return QTest::qWaitFor(condition, ms);
}

// A loopback peer: listens on a free port and hands out the accepted socket.
struct LoopbackPeer {
    QTcpServer server;
    QTcpSocket* accepted = nullptr;

    LoopbackPeer() { server.listen(QHostAddress::LocalHost, 0); }
    QString Port() const { return QString::number(server.serverPort()); }
    bool WaitAccepted() {
        if (!accepted && WaitFor([this] { return server.hasPendingConnections(); }))
            accepted = server.nextPendingConnection();
        return accepted != nullptr;
    }
    // Reads until `count` bytes arrived or the time is up.
    QByteArray ReadExactly(qsizetype count, int ms = kWaitMs) {
        QByteArray data;
        WaitFor(
            [&] {
                data += accepted->readAll();
                return data.size() >= count;
            },
            ms);
        return data;
    }
};

} // namespace norvu::test

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace norvu::test {

// A loopback listener whose accept queue is full and never served, so that a further
// connect attempt stays pending: the stand-in for a host that does not answer.
class StalledListener {
public:
    StalledListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(fd_, 0);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Fill the queue until an attempt no longer completes.
        for (int i = 0; i < 4; ++i) {
            auto* filler = new QTcpSocket(&owner_);
            filler->connectToHost(QHostAddress::LocalHost, port_);
            if (!filler->waitForConnected(300)) {
                stalled_ = true;
                break;
            }
        }
    }
    ~StalledListener() { ::close(fd_); }
    bool Stalled() const { return stalled_; }
    QString Port() const { return QString::number(port_); }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    bool stalled_ = false;
    QObject owner_;
};

} // namespace norvu::test
