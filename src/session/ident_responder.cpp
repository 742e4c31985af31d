#include "session/ident_responder.h"

#include "base/guard.h"
#include "base/status_history.h"
#include "session/raw_data.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace norvu {

namespace {
// An ident request is "port , port"; anything longer is not one.
constexpr qsizetype kMaxRequest = 100;
} // namespace

IdentResponder::IdentResponder(StatusHistory& status, RawData& raw, QObject* parent)
    : QObject(parent), status_(status), raw_(raw), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this,
            [this] { Guarded([this] { OnNewConnection(); }); });
}

IdentResponder::~IdentResponder() = default;

QByteArray IdentResponder::Reply(const QByteArray& request, const QString& userId) {
    return request.trimmed() + ": USERID : UNIX : " + userId.trimmed().toUtf8();
}

void IdentResponder::Start(quint16 port, const QString& userId) {
    Stop();
    userId_ = userId;
    if (!server_->listen(QHostAddress::Any, port)) {
        status_.AddStatus(QStringLiteral("Ident server not started: can't listen on port ") +
                          QString::number(port) + QStringLiteral(" (") + server_->errorString() +
                          QStringLiteral(")."));
    }
}

void IdentResponder::Stop() {
    server_->close();
    if (client_) {
        client_->abort();
        client_->deleteLater();
    }
}

bool IdentResponder::IsListening() const {
    return server_->isListening();
}

quint16 IdentResponder::ServerPort() const {
    return server_->serverPort();
}

void IdentResponder::OnNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (client_) { // one request per connection attempt; others wait for nothing
            socket->abort();
            socket->deleteLater();
            continue;
        }
        client_ = socket;
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket] { Guarded([this, socket] { OnClientData(socket); }); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void IdentResponder::OnClientData(QTcpSocket* client) {
    if (client != client_ || !server_->isListening())
        return; // not answered once the responder stopped
    if (!client->canReadLine() && client->bytesAvailable() < kMaxRequest)
        return; // wait for the whole request
    const QByteArray request =
        (client->canReadLine() ? client->readLine(kMaxRequest) : client->read(kMaxRequest))
            .trimmed();
    raw_.RawLog(request, RawDirection::Server);
    const QByteArray reply = Reply(request, userId_);
    raw_.RawLog(reply, RawDirection::User);
    client->write(reply + "\r\n");
    client->disconnectFromHost();
    client_ = nullptr;
    server_->close(); // one answer per connection to the IRC server
}

} // namespace norvu
