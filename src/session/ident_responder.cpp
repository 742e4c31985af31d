#include "session/ident_responder.h"

#include "base/guard.h"
#include "base/status_history.h"
#include "session/raw_data.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace norvu {

namespace {

// A port number of a query: 1 to 65535, digits only (blanks around it allowed); 0 for
// anything else.
quint16 QueryPort(const QByteArray& text) {
    const QByteArray digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 5)
        return 0;
    for (char c : digits)
        if (c < '0' || c > '9')
            return 0;
    const int port = digits.toInt();
    return port <= 65535 ? quint16(port) : 0;
}

// The user id as one word of the reply: no line breaks or other control characters.
QByteArray ReplyUserId(const QString& userId) {
    QByteArray id = userId.trimmed().toUtf8();
    id.removeIf([](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return id;
}

} // namespace

IdentResponder::IdentResponder(StatusHistory& status, RawData& raw, QObject* parent)
    : QObject(parent), status_(status), raw_(raw), server_(new QTcpServer(this)) {
    server_->setMaxPendingConnections(kMaxPeers);
    listenTimer_.setSingleShot(true);
    listenTimer_.setInterval(kListenMs);
    connect(&listenTimer_, &QTimer::timeout, this, [this] { Guarded([this] { Stop(); }); });
    connect(server_, &QTcpServer::newConnection, this,
            [this] { Guarded([this] { OnNewConnection(); }); });
}

IdentResponder::~IdentResponder() = default;

QByteArray IdentResponder::Reply(const QByteArray& request, const QString& userId,
                                 const IdentConnection& connection) {
    const QByteArray query = request.trimmed();
    const qsizetype comma = query.indexOf(',');
    const quint16 first = comma < 0 ? 0 : QueryPort(query.left(comma));
    const quint16 second = comma < 0 ? 0 : QueryPort(query.mid(comma + 1));
    const bool ports = first != 0 && second != 0;
    const QByteArray pair = QByteArray::number(ports ? first : 0) + ", " +
                            QByteArray::number(ports ? second : 0) + " : ";
    // Servers ask "our port, their port"; some put the pair the other way round.
    const auto ours = std::pair(connection.localPort, connection.serverPort);
    const bool asked = ports && connection.localPort != 0 && connection.serverPort != 0 &&
                       (std::pair(first, second) == ours || std::pair(second, first) == ours);
    if (!asked)
        return pair + "ERROR : NO-USER";
    return pair + "USERID : UNIX : " + ReplyUserId(userId);
}

void IdentResponder::Start(quint16 port, const QString& userId, const IdentConnection& connection) {
    Stop();
    userId_ = userId;
    connection_ = connection;
    // Only where the server reaches us: the address of our end of its connection.
    if (connection.localAddress.isNull() || !server_->listen(connection.localAddress, port)) {
        const QString reason = connection.localAddress.isNull() ? QStringLiteral("no local address")
                                                                : server_->errorString();
        status_.AddStatus(QStringLiteral("Ident server not started: can't listen on port ") +
                          QString::number(port) + QStringLiteral(" (") + reason +
                          QStringLiteral(")."));
        return;
    }
    listenTimer_.start();
}

void IdentResponder::Stop() {
    listenTimer_.stop();
    server_->close();
    for (const QPointer<QTcpSocket>& peer : std::as_const(peers_)) {
        if (peer) {
            peer->abort();
            peer->deleteLater();
        }
    }
    peers_.clear();
}

bool IdentResponder::IsListening() const {
    return server_->isListening();
}

quint16 IdentResponder::ServerPort() const {
    return server_->serverPort();
}

int IdentResponder::PeerCount() const {
    int count = 0;
    for (const QPointer<QTcpSocket>& peer : peers_)
        count += peer ? 1 : 0;
    return count;
}

void IdentResponder::SetTimeouts(int idleMs, int listenMs) {
    idleMs_ = idleMs;
    listenTimer_.setInterval(listenMs);
    if (listenTimer_.isActive())
        listenTimer_.start();
}

void IdentResponder::OnNewConnection() {
    peers_.removeIf([](const QPointer<QTcpSocket>& peer) { return peer.isNull(); });
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (peers_.size() >= kMaxPeers) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        peers_.append(socket);
        socket->setReadBufferSize(kMaxRequest); // the rest stays with the peer
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket] { Guarded([this, socket] { OnClientData(socket); }); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that says nothing (or too little) must not hold a place for ever.
        QTimer::singleShot(idleMs_, socket, [this, socket] { Guarded([&] { DropPeer(socket); }); });
    }
}

void IdentResponder::DropPeer(QTcpSocket* client) {
    peers_.removeAll(client);
    client->abort();
    client->deleteLater();
}

void IdentResponder::OnClientData(QTcpSocket* client) {
    if (!peers_.contains(client) || !server_->isListening())
        return; // not answered once the responder stopped
    if (!client->canReadLine() && client->bytesAvailable() < kMaxRequest)
        return; // wait for the whole request
    const QByteArray request =
        (client->canReadLine() ? client->readLine(kMaxRequest) : client->read(kMaxRequest))
            .trimmed();
    raw_.RawLog(request, RawDirection::Server);
    const QByteArray reply = Reply(request, userId_, connection_);
    raw_.RawLog(reply, RawDirection::User);
    client->write(reply + "\r\n");
    // One query per connection; the responder goes on listening for the server's.
    peers_.removeAll(client);
    client->disconnectFromHost();
}

} // namespace norvu
