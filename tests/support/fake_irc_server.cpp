/*
 * Runs a loopback TCP listener on a port the system picks and keeps only the newest connection as
 * the client. Bytes from that client are buffered, split into lines at LF with a trailing CR
 * removed, appended to the received list and passed to the onLine script. Send, DropClient,
 * ResetClient and StopReading all act on that current client and do nothing once it is gone.
 */
#include "fake_irc_server.h"

#include <sys/socket.h>

namespace norvu::test {

FakeIrcServer::FakeIrcServer(QObject* parent) : QObject(parent) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &FakeIrcServer::OnNewConnection);
}

void FakeIrcServer::OnNewConnection() {
    // A newer connection replaces the client; the old socket is only deleted later, and any
    // partial line it left in the buffer is dropped.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (client_)
            client_->deleteLater();
        client_ = socket;
        buffer_.clear();
        reading_ = true;
        ++connections_;
        connect(socket, &QTcpSocket::readyRead, this, &FakeIrcServer::OnReadyRead);
        if (onConnect)
            onConnect();
    }
}

void FakeIrcServer::OnReadyRead() {
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    // Signals from a replaced socket, or any data after StopReading, are ignored.
    if (!socket || socket != client_ || !reading_)
        return;
    buffer_.append(socket->readAll());
    qsizetype lf;
    // A line without its LF yet stays in the buffer until more bytes arrive.
    while ((lf = buffer_.indexOf('\n')) >= 0) {
        QByteArray line = buffer_.left(lf);
        buffer_.remove(0, lf + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        received_.append(line);
        if (onLine)
            onLine(line);
    }
}

void FakeIrcServer::Send(const QByteArray& bytes) {
    if (client_) {
        client_->write(bytes);
        client_->flush();
    }
}

void FakeIrcServer::DropClient() {
    if (client_) {
        client_->disconnectFromHost();
        client_->deleteLater();
        client_ = nullptr;
    }
}

} // namespace norvu::test

namespace norvu::test {

void FakeIrcServer::ResetClient() {
    if (!client_)
        return;
    client_->flush();
    // Flushing first pushes what Send wrote to the socket, since abort discards anything still
    // queued; the zero linger makes the close send RST.
    const linger abortive{1, 0}; // close with RST, not FIN
    ::setsockopt(int(client_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                 sizeof abortive);
    client_->abort();
    client_->deleteLater();
    client_ = nullptr;
}

void FakeIrcServer::StopReading() {
    reading_ = false;
    if (client_)
        client_->setReadBufferSize(1); // Qt stops taking bytes from the socket
}

} // namespace norvu::test
