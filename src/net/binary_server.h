#pragma once

#include "net/buffer_events.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace norvu {

// A listening TCP server whose accepted connections are TBufferedSockets kept in its list.
// At most MaxConnections are kept; a further one is rejected and closed.
class TBinaryServer : public QObject, public TBufferEvents {
    Q_OBJECT
public:
    explicit TBinaryServer(QObject* parent = nullptr);
    ~TBinaryServer() override;

    QString Address; // empty: every local address
    QString Port;    // "0" asks the system for a free port; see BoundPort()
    QString Protocol = QStringLiteral("tcp");
    int MaxConnections = 16;
    int QueueLength = 5;

    std::function<void(TBinaryServer&, SocketInfo, TBufferedSocket*)> OnInfo;
    std::function<void(TBinaryServer&, TBufferedSocket&)> OnAccept;
    std::function<void(TBinaryServer&, TBufferedSocket&)> OnReject;
    std::function<void(TBinaryServer&, TBufferedSocket&)> OnDisconnect;
    std::function<void(TBinaryServer&, TBufferedSocket&)> OnRead;
    std::function<void(TBinaryServer&, TBufferedSocket&)> OnWrite;

    // Opens the listening socket. Throws ESockError ("Socket Already opened", "Error %d
    // (%s) Binding Socket", "Error %d (%s) listining", ...).
    void Listen(SocketClass socketClass = SocketClass::Buffered);
    // Closes every accepted connection, then the listening socket.
    void Close();
    bool IsListening() const { return listenFd_ >= 0; }
    quint16 BoundPort() const;
    const std::vector<TBufferedSocket*>& Connections() const { return connections_; }

private:
    void AcceptPending();
    void Adopt(int fd);
    void Drop(TBufferedSocket* socket);
    void Info(SocketInfo code, TBufferedSocket* socket);
    template <class Fn> void Raise(const Fn& handler, TBufferedSocket& socket);

    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    std::vector<TBufferedSocket*> connections_; // owned
};

} // namespace norvu
