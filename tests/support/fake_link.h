#pragma once

#include "net/stream_socket.h"
#include "session/server_link.h"

#include <QByteArrayList>
#include <QStringList>
#include <utility>

namespace norvu::test {

// A server link without sockets: records what the session asks for and sends, and lets a
// test play the socket's events.
class FakeLink : public ServerLink {
public:
    QStringList lookups;
    QStringList opened; // "address:port"
    QString openError;  // thrown from Open when set
    int openErrorCode = 0;
    int closes = 0;
    QByteArray written;
    QByteArray incoming;
    QString readError;          // thrown by the read after incoming ran dry, once
    qsizetype pendingWrite = 0; // what the socket would still hold
    quint16 localPort = 0; // the connection's ports, as an ident query names them
    quint16 serverPort = 0;

    void LookupHost(const QString& host) override { lookups.append(host); }
    void Open(const QString& address, quint16 port) override {
        if (!openError.isEmpty())
            throw ESockError(openError.toStdString(), openErrorCode);
        opened.append(address + ":" + QString::number(port));
    }
    void Close() override { ++closes; }
    QByteArray Read() override {
        if (incoming.isEmpty() && !readError.isEmpty())
            throw ESockError(std::exchange(readError, QString()).toStdString());
        const QByteArray chunk = incoming.left(255); // the component's read size
        incoming.remove(0, chunk.size());
        return chunk;
    }
    void Write(const QByteArray& bytes) override { written.append(bytes); }
    qsizetype PendingWrite() const override { return pendingWrite; }
    QString LocalAddress() const override { return QStringLiteral("127.0.0.1"); }
    quint16 LocalPort() const override { return localPort; }
    quint16 ServerPort() const override { return serverPort; }

    void Connect() { events.connected(); }
    void Feed(const QByteArray& bytes) {
        incoming.append(bytes);
        events.readable();
    }
    // The lines written so far (without CR LF), and forget them.
    QByteArrayList TakeLines() {
        QByteArrayList lines = written.split('\n');
        lines.removeLast(); // after the final LF
        for (QByteArray& line : lines)
            line.chop(1); // CR
        written.clear();
        return lines;
    }
};

} // namespace norvu::test
