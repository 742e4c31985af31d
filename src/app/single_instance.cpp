#include "app/single_instance.h"

#include "base/guard.h"
#include "base/log_categories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

namespace norvu {

QString SingleInstance::ServerName(const QString& programFolder, uint userId) {
    // The folder as the file system knows it, so "dir", "dir/" and a path through ".."
    // are one instance.
    QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("norvuirc-%1-%2").arg(userId).arg(QString::fromLatin1(hash));
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), name_(std::move(serverName)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.setMaxPendingConnections(kMaxPeers);
    connect(&server_, &QLocalServer::newConnection, this,
            [this] { Guarded([this] { PeerConnected(); }); });
}

// Percent-encoded and joined by blanks: no argument can end the line or split another.
QByteArray SingleInstance::EncodeArguments(const QStringList& arguments) {
    QByteArrayList encoded;
    for (const QString& argument : arguments)
        encoded.append(argument.toUtf8().toPercentEncoding());
    return encoded.join(' ');
}

QStringList SingleInstance::DecodeArguments(const QByteArray& message) {
    QStringList arguments;
    for (const QByteArray& encoded : message.split(' '))
        if (!encoded.isEmpty())
            arguments.append(QString::fromUtf8(QByteArray::fromPercentEncoding(encoded)));
    return arguments;
}

bool SingleInstance::Running(const QString& serverName) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    const bool answered = socket.waitForConnected(kHandOverWaitMs);
    socket.abort();
    return answered;
}

SingleInstance::Start SingleInstance::StartOrHandOver(const QByteArray& message) {
    // Two starts at the same moment: the lock lets one of them look and listen before the
    // other looks. A lock left by a crashed start is taken over (QLockFile checks its
    // process).
    QLockFile lock(QDir::temp().filePath(name_ + QStringLiteral(".lock")));
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(kHandOverWaitMs);
    if (HandOver(message))
        return Start::HandedOver;
    if (!locked)
        qCWarning(LogApp) << "single instance: could not lock" << name_;
    return Listen() ? Start::Listening : Start::Alone;
}

bool SingleInstance::HandOver(const QByteArray& message) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kHandOverWaitMs))
        return false; // nobody listens: no instance, or a crashed one's socket file
    socket.write(message + '\n');
    const bool sent = socket.waitForBytesWritten(kHandOverWaitMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kHandOverWaitMs);
    return sent;
}

bool SingleInstance::Listen() {
    if (server_.listen(name_))
        return true;
    // Nobody answered on the name, so its socket file is a crashed instance's.
    QLocalServer::removeServer(name_);
    if (server_.listen(name_))
        return true;
    qCWarning(LogApp) << "single instance: cannot listen on" << name_ << server_.errorString();
    return false;
}

void SingleInstance::PeerConnected() {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
        if (peers_ >= kMaxPeers) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        ++peers_;
        peer->setReadBufferSize(kMaxMessageBytes + 1);
        auto* timer = new QTimer(peer);
        timer->setSingleShot(true);
        const auto done = [this, peer = QPointer(peer)] {
            if (!peer || peer->property("done").toBool())
                return;
            peer->setProperty("done", true);
            --peers_;
            peer->abort();
            peer->deleteLater();
        };
        const auto read = [this, peer, done] {
            Guarded([&] {
                if (peer->property("done").toBool())
                    return;
                if (peer->canReadLine()) {
                    QByteArray line = peer->readLine(kMaxMessageBytes + 1);
                    done();
                    if (line.endsWith('\n'))
                        line.chop(1);
                    emit MessageReceived(line);
                } else if (peer->bytesAvailable() > kMaxMessageBytes) {
                    done();
                }
            });
        };
        connect(timer, &QTimer::timeout, this, [done] { Guarded(done); });
        connect(peer, &QLocalSocket::readyRead, this, read);
        // What came before the peer closed is still read.
        connect(peer, &QLocalSocket::disconnected, this, [read, done] {
            read();
            Guarded(done);
        });
        timer->start(kPeerTimeOutMs);
        read();
    }
}

} // namespace norvu
