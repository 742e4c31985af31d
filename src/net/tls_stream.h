#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QSslSocket;

namespace norvu {

// A certificate that failed verification, as the user is shown it.
struct TlsRejection {
    QString fingerprint; // SHA-256 of the certificate, "AB:CD:..."
    QString reasons;     // the verification errors, one sentence each
};

// TLS over a TCP connection that TBasicClientSocket has made.
//
// Why QSslSocket and not OpenSSL under TStreamSocket: Qt's TLS backend runs on the same event
// loop as everything else, and handing it the connected descriptor keeps the connect phase
// (time-out, error texts) in our own component. What the component promises the session is
// kept here: a read hands out at most 255 bytes and, while decrypted bytes remain, raises
// OnRead again from the event loop (the socket's notice would not fire for them); a reader
// that stops reading is not asked again, and the decrypted buffer is bounded, so TCP holds
// the server back.
class TTlsStream : public QObject {
    Q_OBJECT
public:
    static constexpr int kHandshakeTimeOutMs = 30 * 1000;
    // Decrypted bytes held for a reader that has paused; beyond it the socket is not read.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    explicit TTlsStream(QObject* parent = nullptr);
    ~TTlsStream() override;

    void SetHandshakeTimeOutMs(int ms) { handshakeTimeOutMs_ = ms; }
    // Authorities trusted besides the system's store (tests bring their own).
    void SetExtraCaCertificates(const QList<QSslCertificate>& certificates) {
        extraCas_ = certificates;
    }

    // The handshake completed: the link is encrypted.
    std::function<void()> OnEncrypted;
    std::function<void()> OnRead;
    // The connection ended or the handshake failed; reason is empty for a peer's ordinary
    // close after the handshake.
    std::function<void(const QString& reason)> OnDisconnect;
    // The certificate failed verification and is not the accepted one; the connection is
    // closed already.
    std::function<void(const TlsRejection& rejection)> OnRejected;

    // Takes over a connected descriptor and starts the handshake. hostName is what the
    // certificate must name; acceptedFingerprint, when not empty, is a certificate the user
    // trusts although it fails verification.
    void Start(int descriptor, const QString& hostName, const QString& acceptedFingerprint);
    void Close();
    bool IsOpen() const { return socket_ != nullptr; }

    // At most 255 decrypted bytes; empty when none wait.
    QByteArray Read();
    void Write(const QByteArray& bytes);
    qsizetype PendingWrite() const;
    QString LocalAddress() const;
    quint16 LocalPort() const;
    quint16 RemotePort() const;
    // "TLSv1.3, TLS_AES_256_GCM_SHA384" once encrypted; empty before.
    QString Encryption() const;

    static QString Fingerprint(const QSslCertificate& certificate);

private:
    void HandleSslErrors(const QList<QSslError>& errors);
    void End(const QString& reason);
    void NoticeLeftOver();

    std::unique_ptr<QSslSocket> socket_;
    QTimer handshakeTimer_;
    int handshakeTimeOutMs_ = kHandshakeTimeOutMs;
    QList<QSslCertificate> extraCas_;
    QString acceptedFingerprint_;
    std::optional<TlsRejection> rejection_;
    bool encrypted_ = false;
    bool noticePending_ = false;
};

} // namespace norvu
