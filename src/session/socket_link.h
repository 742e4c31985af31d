#pragma once

#include "net/client_socket.h"
#include "session/server_link.h"

#include <QObject>

namespace norvu {

// The server link of the program: the "ircsocket" client component (60-second connect
// time-out) and the "lookup" component for the host name.
class SocketLink : public QObject, public ServerLink {
    Q_OBJECT
public:
    explicit SocketLink(QObject* parent = nullptr);
    ~SocketLink() override;

    void LookupHost(const QString& host) override;
    void Open(const QString& address, quint16 port) override;
    void Close() override;
    QByteArray Read() override;
    void Write(const QByteArray& bytes) override;
    qsizetype PendingWrite() const override;
    QString LocalAddress() const override;
    quint16 LocalPort() const override;
    quint16 ServerPort() const override;

    // The components, for tests that drive the time-out by hand.
    TBasicClientSocket& IrcSocket() { return ircsocket_; }
    TBasicClientSocket& Lookup() { return lookup_; }

private:
    TBasicClientSocket ircsocket_;
    TBasicClientSocket lookup_;
    TStreamSocket* stream_ = nullptr;
};

} // namespace norvu
