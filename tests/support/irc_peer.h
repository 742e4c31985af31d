#pragma once

#include "support/wait_until.h"

#include <QByteArray>
#include <QTcpSocket>

namespace norvu::test {

// Another user on a test server, over a plain socket: registers with a nick, sends lines
// and waits (bounded) for text from the server.
class IrcPeer {
public:
    bool Connect(quint16 port, const QByteArray& nick) {
        socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!socket_.waitForConnected(5000))
            return false;
        Send("NICK " + nick);
        Send("USER " + nick + " 0 * :peer");
        return WaitFor(" 001 ");
    }
    void Send(const QByteArray& line) {
        socket_.write(line + "\r\n");
        socket_.flush();
    }
    bool WaitFor(const QByteArray& text, int timeoutMs = 5000) {
        return WaitUntil(
            [&] {
                received_ += socket_.readAll();
                return received_.contains(text);
            },
            timeoutMs);
    }
    const QByteArray& Received() const { return received_; }

private:
    QTcpSocket socket_;
    QByteArray received_;
};

} // namespace norvu::test
