#pragma once

#include "base/asker.h"
#include "net/client_socket.h"
#include "net/tls_stream.h"
#include "session/server_link.h"
#include "session/tls_pins.h"

#include <QObject>

namespace norvu {

// The server link of the program: the "ircsocket" client component (60-second connect
// time-out), the "lookup" component for the host name, and for a TLS port the TLS stream
// over the connection the component made. A certificate that fails verification is asked
// about once through the asker; trusting it pins it (host and port) and connects again.
class SocketLink : public QObject, public ServerLink {
    Q_OBJECT
public:
    SocketLink(Asker& asker, const QString& pinFile, QObject* parent = nullptr);
    ~SocketLink() override;

    void LookupHost(const QString& host) override;
    void Open(const QString& address, quint16 port) override;
    void OpenTls(const QString& address, quint16 port, const QString& hostName) override;
    void Close() override;
    QByteArray Read() override;
    void Write(const QByteArray& bytes) override;
    qsizetype PendingWrite() const override;
    QString LocalAddress() const override;
    quint16 LocalPort() const override;
    quint16 ServerPort() const override;
    QString Encryption() const override;

    // The components, for tests that drive the time-out by hand or bring their own
    // certificate authority and handshake time-out.
    TBasicClientSocket& IrcSocket() { return ircsocket_; }
    TBasicClientSocket& Lookup() { return lookup_; }
    TTlsStream& Tls() { return tls_; }
    const TlsPins& Pins() const { return pins_; }

private:
    void StartTls(TStreamSocket& socket);
    void AskAboutCertificate(const TlsRejection& rejection);

    Asker& asker_;
    TlsPins pins_;
    TBasicClientSocket ircsocket_;
    TBasicClientSocket lookup_;
    TTlsStream tls_;
    TStreamSocket* stream_ = nullptr;
    // The TLS attempt under way: where to, and the name its certificate must carry.
    bool tlsWanted_ = false;
    QString address_;
    quint16 port_ = 0;
    QString hostName_;
    // Bumped by every Open and Close, so an answer to an older question is dropped.
    quint64 attempt_ = 0;
};

} // namespace norvu
