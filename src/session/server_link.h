#pragma once

#include "net/stream_socket.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

// The session's view of its server connection: the host lookup and the one TCP client
// socket. The program uses SocketLink (over the socket components); tests, the fuzz target
// and benchmarks may put anything behind it. Events arrive on the GUI thread.
class ServerLink {
public:
    virtual ~ServerLink() = default;

    struct Events {
        // errorCode 0: found, address is the dotted first IPv4 address.
        std::function<void(int errorCode, const QString& address)> lookupDone;
        std::function<void()> connected;
        std::function<void()> readable;
        std::function<void()> timedOut;
        // The connection closed or could not be made; reason is the platform's text for a
        // failure ("Connection refused"), empty for an ordinary close by the peer.
        std::function<void(const QString& reason)> disconnected;
    };
    Events events;

    virtual void LookupHost(const QString& host) = 0;
    // Starts connecting; throws ESockError (net/stream_socket.h) when that fails at once.
    virtual void Open(const QString& address, quint16 port) = 0;
    // The same with TLS; the certificate must be valid for hostName (the name the user
    // gave, not the address). The connected event comes after the handshake.
    virtual void OpenTls(const QString& address, quint16 port, const QString& hostName) {
        Q_UNUSED(address);
        Q_UNUSED(port);
        Q_UNUSED(hostName);
        throw ESockError("Secure (TLS) connections are not available on this link");
    }
    // "TLSv1.3, TLS_AES_256_GCM_SHA384" while an encrypted link is up; empty for plain TCP.
    virtual QString Encryption() const { return {}; }
    virtual void Close() = 0;
    // Whatever waits to be read; empty when nothing does.
    virtual QByteArray Read() = 0;
    // Hands bytes to the socket; the socket queues what it cannot take yet.
    virtual void Write(const QByteArray& bytes) = 0;
    // Bytes handed to Write that the socket has not taken yet; a link without a queue of its
    // own has none.
    virtual qsizetype PendingWrite() const { return 0; }
    virtual QString LocalAddress() const = 0;
    // The ports of the connection, ours and the server's, for the ident responder; 0 when
    // unknown (then no ident query is ours).
    virtual quint16 LocalPort() const { return 0; }
    virtual quint16 ServerPort() const { return 0; }
};

} // namespace norvu
