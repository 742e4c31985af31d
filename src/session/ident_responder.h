#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace norvu {

class RawData;
class StatusHistory;

// The connection an ident query may ask about: our end of the connection to the IRC server
// and the server's port.
struct IdentConnection {
    QHostAddress localAddress;
    quint16 localPort = 0;
    quint16 serverPort = 0;
};

// Answers the ident query an IRC server makes while we connect. Anyone can connect to the
// port, so it listens only on the address of our end of the connection and only until
// login (or kListenMs), names the user only for a query about our live connection, answers
// every other query "ERROR : NO-USER" without closing, and keeps no peer longer than
// kIdleMs. Nothing a peer sends is echoed: the reply is built from the two port numbers.
// Port 113 needs privileges on Linux: when binding fails, one status line says so and the
// session goes on without ident.
class IdentResponder : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleMs = 10'000;        // a peer's time to send its query
    static constexpr int kListenMs = 60'000;      // listening at most this long per connection
    static constexpr int kMaxPeers = 4;           // peers at once; more are turned away
    static constexpr qsizetype kMaxRequest = 100; // "port , port" is far shorter

    IdentResponder(StatusHistory& status, RawData& raw, QObject* parent = nullptr);
    ~IdentResponder() override;

    void Start(quint16 port, const QString& userId, const IdentConnection& connection);
    void Stop();
    bool IsListening() const;
    quint16 ServerPort() const; // the bound port (useful when started on port 0)
    int PeerCount() const;
    // Tests shorten the waits.
    void SetTimeouts(int idleMs, int listenMs);

    // The reply line (without CR LF) to a query: "<port>, <port> : USERID : UNIX : <id>"
    // for a query about the connection (in either order), else "<port>, <port> : ERROR :
    // NO-USER" (ports 0 when the query holds no two port numbers).
    static QByteArray Reply(const QByteArray& request, const QString& userId,
                            const IdentConnection& connection);

private:
    void OnNewConnection();
    void OnClientData(QTcpSocket* client);
    void DropPeer(QTcpSocket* client);

    StatusHistory& status_;
    RawData& raw_;
    QTcpServer* server_;
    QTimer listenTimer_;
    int idleMs_ = kIdleMs;
    QString userId_;
    IdentConnection connection_;
    QList<QPointer<QTcpSocket>> peers_;
};

} // namespace norvu
