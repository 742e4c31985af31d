#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace norvu::test {

// A scripted IRC server on a loopback port for what a real server will not do on demand
// (ERROR with a reason, garbage, overlong lines, silence). It records every line the client
// sends; a script reacts to them. One client at a time (the newest connection).
//
//   FakeIrcServer server;
//   server.onLine = [&](const QByteArray& line) { if (line.startsWith("USER")) server.Send(...); };
//   ... connect to 127.0.0.1:server.Port() ...
//   WaitUntil([&] { return server.Received().contains("QUIT"); });
class FakeIrcServer : public QObject {
    Q_OBJECT
public:
    explicit FakeIrcServer(QObject* parent = nullptr);

    quint16 Port() const { return server_.serverPort(); }
    bool HasClient() const {
        return client_ && client_->state() == QAbstractSocket::ConnectedState;
    }
    int Connections() const { return connections_; }
    // The lines received from the client (without CR LF), in order, over all connections.
    const QByteArrayList& Received() const { return received_; }
    bool HasReceived(const QByteArray& line) const { return received_.contains(line); }

    // Raw bytes to the client (add "\r\n" yourself).
    void Send(const QByteArray& bytes);
    // Closes the client's connection from the server side.
    void DropClient();
    // Ends the client's connection with a reset (RST) instead of an orderly close.
    void ResetClient();
    // Takes nothing more from the client: its lines wait in TCP and then in its own queue.
    void StopReading();
    // Bytes written to the client that the connection has not taken yet.
    qint64 Unsent() const { return client_ ? client_->bytesToWrite() : 0; }
    // Stops accepting; existing clients stay.
    void StopListening() { server_.close(); }

    // Called for each line the client sends.
    std::function<void(const QByteArray& line)> onLine;
    // Called when a client connects.
    std::function<void()> onConnect;

private:
    void OnNewConnection();
    void OnReadyRead();

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray buffer_;
    QByteArrayList received_;
    bool reading_ = true;
    int connections_ = 0;
};

} // namespace norvu::test
