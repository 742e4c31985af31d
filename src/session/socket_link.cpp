/*
 * Puts a plain client socket component, a separate host lookup component and a TLS stream behind
 * one link interface, turning each component's callbacks into the link's events hooks. Open
 * connects in plain; OpenTls does the same but marks the attempt, so that on connect the
 * connection's descriptor is duplicated and handed to the TLS stream, whose callbacks then feed
 * the same hooks. Read, Write and the address queries go to the TLS stream while it is open, else
 * to the plain stream, else return empty or zero. A rejected certificate raises a question, and
 * attempt_ ties its answer to the attempt that raised it.
 */
#include "session/socket_link.h"

#include "base/guard.h"

#include <QPointer>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace norvu {

SocketLink::SocketLink(Asker& asker, const QString& pinFile, QObject* parent)
    : QObject(parent), asker_(asker), pins_(pinFile) {
    ircsocket_.SetTimeOut(60);
    lookup_.SetTimeOut(0);
    lookup_.OnAsyncComplete = [this](TBasicClientSocket&, const TAsyncHostInfo& info) {
        if (events.lookupDone)
            events.lookupDone(info.errorCode, info.HostInfoAddress());
    };
    ircsocket_.OnConnect = [this](TBasicClientSocket&, TStreamSocket& socket) {
        // On a TLS attempt stream_ stays null, so Read and Write do nothing until the TLS stream
        // opens, and events.connected waits for OnEncrypted.
        if (tlsWanted_) {
            StartTls(socket);
            return;
        }
        stream_ = &socket;
        if (events.connected)
            events.connected();
    };
    ircsocket_.OnRead = [this](TBasicClientSocket&, TStreamSocket&) {
        if (events.readable)
            events.readable();
    };
    ircsocket_.OnTimeOut = [this](TBasicClientSocket&, TStreamSocket*) {
        if (events.timedOut)
            events.timedOut();
    };
    ircsocket_.OnDisconnect = [this](TBasicClientSocket&, TStreamSocket*) {
        // Cleared before the hook runs, so nothing the hook calls reads or writes through the
        // stream that went away.
        stream_ = nullptr;
        if (events.disconnected)
            events.disconnected(ircsocket_.LastError()); // empty unless the attempt failed
    };
    tls_.OnEncrypted = [this] {
        if (events.connected)
            events.connected();
    };
    tls_.OnRead = [this] {
        if (events.readable)
            events.readable();
    };
    tls_.OnDisconnect = [this](const QString& reason) {
        if (events.disconnected)
            events.disconnected(reason);
    };
    tls_.OnRejected = [this](const TlsRejection& rejection) { AskAboutCertificate(rejection); };
}

SocketLink::~SocketLink() = default;

void SocketLink::LookupHost(const QString& host) {
    lookup_.LookupHost(host);
}

void SocketLink::Open(const QString& address, quint16 port) {
    // Every Open bumps the attempt, so a certificate question still open for an earlier attempt is
    // dropped when answered.
    ++attempt_;
    stream_ = nullptr;
    tlsWanted_ = false;
    tls_.Close();
    ircsocket_.Address = address;
    ircsocket_.Port = QString::number(port);
    ircsocket_.Open(SocketClass::Stream);
}

void SocketLink::OpenTls(const QString& address, quint16 port, const QString& hostName) {
    Open(address, port);
    // Open resets tlsWanted_ to false, so this must follow the call; the address, port and host
    // name are kept for the pin lookup and for connecting again once the user trusts a
    // certificate.
    tlsWanted_ = true;
    address_ = address;
    port_ = port;
    hostName_ = hostName;
}

void SocketLink::StartTls(TStreamSocket& socket) {
    // The TLS stream takes a descriptor of its own for the connection; closing the
    // component's leaves the connection open.
    const int descriptor = ::dup(socket.Descriptor());
    // The component is closed whether or not dup succeeded; on failure the errno text is reported
    // as a disconnect.
    ircsocket_.Close();
    if (descriptor < 0) {
        if (events.disconnected)
            events.disconnected(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The fingerprint pinned for this host and port, if any, goes to the TLS stream with the
    // descriptor.
    tls_.Start(descriptor, hostName_, pins_.Pinned(hostName_, port_));
}

void SocketLink::AskAboutCertificate(const TlsRejection& rejection) {
    const quint64 attempt = attempt_;
    const QString pinned = pins_.Pinned(hostName_, port_);
    Question question;
    question.buttons = Question::Buttons::YesNo;
    question.yesText = QStringLiteral("Trust this Certificate");
    question.noText = QStringLiteral("Cancel");
    question.warning = true;
    question.text =
        QStringLiteral("The certificate of %1 (port %2) could not be verified: %3.")
            .arg(hostName_, QString::number(port_), rejection.reasons) +
        (pinned.isEmpty() ? QString()
                          : QStringLiteral("\n\nIt is not the certificate you trusted before.")) +
        QStringLiteral("\n\nSHA-256 fingerprint:\n") + rejection.fingerprint +
        QStringLiteral("\n\nTrust this certificate for %1:%2 from now on?")
            .arg(hostName_, QString::number(port_));
    const QPointer<SocketLink> self(this);
    // Copied into the callback, which may run after this call returns.
    const QString fingerprint = rejection.fingerprint;
    asker_.Ask(question, [self, attempt, fingerprint](AnswerKind answer) {
        // The user may have disconnected or connected elsewhere while the question was open.
        if (!self || self->attempt_ != attempt)
            return;
        if (answer != AnswerKind::Yes) {
            if (self->events.disconnected)
                self->events.disconnected(
                    QStringLiteral("Connection cancelled: the certificate of %1 is not trusted.")
                        .arg(self->hostName_));
            return;
        }
        self->pins_.Pin(self->hostName_, self->port_, fingerprint);
        // A new connection: the server will not have waited while the user read.
        const QString address = self->address_;
        const quint16 port = self->port_;
        const QString hostName = self->hostName_;
        // OpenTls can throw ESockError, and this callback has no caller to catch it, so the error
        // becomes a disconnected event.
        try {
            self->OpenTls(address, port, hostName);
        } catch (const ESockError& error) {
            if (self->events.disconnected)
                self->events.disconnected(QString::fromLocal8Bit(error.what()));
        }
    });
}

void SocketLink::Close() {
    // Bumping the attempt here makes a certificate question still open be ignored when answered.
    ++attempt_;
    stream_ = nullptr;
    tlsWanted_ = false;
    ircsocket_.Close();
    tls_.Close();
}

QByteArray SocketLink::Read() {
    // While TLS is open all reads go through it; otherwise through the plain stream, and with
    // neither, empty bytes are returned.
    if (tls_.IsOpen())
        return tls_.Read();
    return stream_ ? stream_->ReadString() : QByteArray();
}

void SocketLink::Write(const QByteArray& bytes) {
    if (tls_.IsOpen())
        tls_.Write(bytes);
    else if (stream_)
        stream_->WriteString(bytes);
}

qsizetype SocketLink::PendingWrite() const {
    if (tls_.IsOpen())
        return tls_.PendingWrite();
    return stream_ ? stream_->PendingWrite() : 0;
}

QString SocketLink::LocalAddress() const {
    if (tls_.IsOpen())
        return tls_.LocalAddress();
    return stream_ ? stream_->LocalAddress() : QString();
}

quint16 SocketLink::LocalPort() const {
    if (tls_.IsOpen())
        return tls_.LocalPort();
    return stream_ ? stream_->LocalPort() : 0;
}

quint16 SocketLink::ServerPort() const {
    if (tls_.IsOpen())
        return tls_.RemotePort();
    return stream_ ? stream_->RemotePort() : 0;
}

QString SocketLink::Encryption() const {
    // Always asks the TLS stream, even while the link is plain.
    return tls_.Encryption();
}

} // namespace norvu
