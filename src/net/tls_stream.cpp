/*
 * Runs a client TLS session with QSslSocket over a descriptor that is already connected. Start
 * configures verification and wires the socket's signals. The handshake timer, error, disconnect
 * and verification paths all converge on End, which closes the socket and reports either a
 * rejection or a disconnect. Reads are served only after encryption, 255 bytes at a time, and
 * NoticeLeftOver posts a further OnRead for bytes still buffered.
 */
#include "net/tls_stream.h"

#include "base/guard.h"

#include <QCryptographicHash>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>

#include <unistd.h>

namespace norvu {

namespace {

constexpr qint64 kMaxStringRead = 255;

QString ProtocolName(QSsl::SslProtocol protocol) {
    switch (protocol) {
    case QSsl::TlsV1_2:
        return QStringLiteral("TLSv1.2");
    case QSsl::TlsV1_3:
        return QStringLiteral("TLSv1.3");
    // Any other protocol is shown as plain "TLS".
    default:
        return QStringLiteral("TLS");
    }
}

} // namespace

TTlsStream::TTlsStream(QObject* parent) : QObject(parent) {
    handshakeTimer_.setSingleShot(true);
    connect(&handshakeTimer_, &QTimer::timeout, this, [this] {
        Guarded([this] {
            End(QStringLiteral("Connection Timeout - the TLS handshake did not complete"));
        });
    });
}

TTlsStream::~TTlsStream() {
    Close();
}

QString TTlsStream::Fingerprint(const QSslCertificate& certificate) {
    const QByteArray digest = certificate.digest(QCryptographicHash::Sha256).toHex().toUpper();
    QStringList pairs;
    for (qsizetype i = 0; i < digest.size(); i += 2)
        pairs << QString::fromLatin1(digest.mid(i, 2));
    return pairs.join(u':');
}

void TTlsStream::Start(int descriptor, const QString& hostName,
                       const QString& acceptedFingerprint) {
    // A previous session's socket is dropped before the new one is set up.
    Close();
    auto socket = std::make_unique<QSslSocket>();
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        throw std::runtime_error("the TLS socket did not take the connection");
    }
    QSslConfiguration configuration = socket->sslConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCas_.isEmpty())
        configuration.addCaCertificates(extraCas_);
    socket->setSslConfiguration(configuration);
    socket->setPeerVerifyName(hostName);
    socket->setReadBufferSize(kReadBufferBytes);
    // Per-session state is reset before any signal can fire.
    acceptedFingerprint_ = acceptedFingerprint;
    rejection_.reset();
    encrypted_ = false;
    noticePending_ = false;

    QSslSocket* s = socket.get();
    connect(s, &QSslSocket::encrypted, this, [this] {
        Guarded([this] {
            handshakeTimer_.stop();
            encrypted_ = true;
            if (OnEncrypted)
                OnEncrypted();
        });
    });
    connect(s, &QSslSocket::sslErrors, this,
            [this](const QList<QSslError>& errors) { Guarded([&] { HandleSslErrors(errors); }); });
    connect(s, &QSslSocket::readyRead, this, [this] {
        Guarded([this] {
            // While a posted notice is pending, that notice calls OnRead itself, so this one is
            // skipped to avoid a second call.
            if (encrypted_ && !noticePending_ && OnRead)
                OnRead();
        });
    });
    connect(
        s, &QAbstractSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError error) {
            Guarded([&] {
                // A close by the peer after the handshake is an ordinary end of the session.
                const bool ordinary = encrypted_ && error == QAbstractSocket::RemoteHostClosedError;
                End(ordinary ? QString() : s->errorString());
            });
        });
    connect(s, &QAbstractSocket::disconnected, this, [this] {
        Guarded([this] {
            End(encrypted_ ? QString()
                           : QStringLiteral("The server closed the connection during the TLS "
                                            "handshake"));
        });
    });
    // socket_ is set before the handshake starts, because HandleSslErrors and End read it from the
    // signal handlers.
    socket_ = std::move(socket);
    handshakeTimer_.start(handshakeTimeOutMs_);
    s->startClientEncryption();
}

void TTlsStream::HandleSslErrors(const QList<QSslError>& errors) {
    const QString fingerprint = Fingerprint(socket_->peerCertificate());
    // A certificate whose fingerprint equals the accepted one has all its errors ignored, and the
    // handshake goes on.
    if (!acceptedFingerprint_.isEmpty() && fingerprint == acceptedFingerprint_) {
        socket_->ignoreSslErrors(errors);
        return;
    }
    QStringList reasons;
    for (const QSslError& error : errors)
        reasons << error.errorString();
    reasons.removeDuplicates();
    // The handshake fails once this returns; End() then reports the rejection.
    rejection_ = TlsRejection{fingerprint, reasons.join(QStringLiteral("; "))};
}

void TTlsStream::End(const QString& reason) {
    // Close() clears socket_ and disconnects its signals, so End runs at most once per session.
    if (!socket_)
        return;
    handshakeTimer_.stop();
    // The rejection is taken before Close() and takes precedence: a rejected handshake reports
    // OnRejected, never OnDisconnect.
    const std::optional<TlsRejection> rejection = std::exchange(rejection_, std::nullopt);
    Close();
    if (rejection) {
        if (OnRejected)
            OnRejected(*rejection);
        return;
    }
    if (OnDisconnect)
        OnDisconnect(reason);
}

void TTlsStream::Close() {
    handshakeTimer_.stop();
    encrypted_ = false;
    if (!socket_)
        return;
    QSslSocket* s = socket_.release();
    // Disconnecting first keeps abort() from firing errorOccurred or disconnected back into End.
    QObject::disconnect(s, nullptr, this, nullptr);
    s->abort();
    // We may be inside one of its signals.
    s->deleteLater();
}

void TTlsStream::NoticeLeftOver() {
    // At most one notice is posted at a time. Its handler checks again, because the socket may
    // close or be drained before it runs.
    if (noticePending_ || !socket_ || socket_->bytesAvailable() == 0)
        return;
    noticePending_ = true;
    QTimer::singleShot(0, this, [this] {
        Guarded([this] {
            noticePending_ = false;
            if (socket_ && encrypted_ && socket_->bytesAvailable() > 0 && OnRead)
                OnRead();
        });
    });
}

QByteArray TTlsStream::Read() {
    if (!socket_ || !encrypted_)
        return {};
    const QByteArray bytes = socket_->read(kMaxStringRead);
    // Like the plain socket's re-armed notice: what is left is offered again later.
    NoticeLeftOver();
    return bytes;
}

void TTlsStream::Write(const QByteArray& bytes) {
    if (socket_)
        socket_->write(bytes);
}

qsizetype TTlsStream::PendingWrite() const {
    // Counts both plain bytes not yet encrypted and encrypted bytes not yet sent.
    return socket_ ? socket_->bytesToWrite() + socket_->encryptedBytesToWrite() : 0;
}

QString TTlsStream::LocalAddress() const {
    return socket_ ? socket_->localAddress().toString() : QString();
}

quint16 TTlsStream::LocalPort() const {
    return socket_ ? socket_->localPort() : 0;
}

quint16 TTlsStream::RemotePort() const {
    return socket_ ? socket_->peerPort() : 0;
}

QString TTlsStream::Encryption() const {
    if (!socket_ || !encrypted_)
        return {};
    const QSslCipher cipher = socket_->sessionCipher();
    // For example, TlsV1_2 gives "TLSv1.2, " followed by the cipher's name.
    return ProtocolName(socket_->sessionProtocol()) + QStringLiteral(", ") + cipher.name();
}

} // namespace norvu
