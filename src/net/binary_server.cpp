/*
 * Accepts TCP connections on a non-blocking IPv4 listening socket and keeps each one as a
 * TBufferedSocket in its own list. Listen checks the class, resolves the endpoint (an empty
 * address means every local address), then binds and listens. A read notifier on the listening
 * descriptor then drives AcceptPending, which hands each accepted descriptor to Adopt. Adopt wires
 * the socket's signals to the handlers and rejects any connection beyond MaxConnections. A
 * socket's Closed signal leads to Drop, which removes it from the list and deletes it later; Close
 * ends all connections and the listener.
 */
#include "net/binary_server.h"

#include "base/guard.h"
#include "net/endpoint.h"
#include "net/sock_error.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace norvu {

namespace {
const char* const kNotStreamClass = "Invalid type for a Stream socket";
}

TBinaryServer::TBinaryServer(QObject* parent) : QObject(parent) {}

TBinaryServer::~TBinaryServer() {
    Close();
}

// The socket is null for events about the server itself, such as Listening.
void TBinaryServer::Info(SocketInfo code, TBufferedSocket* socket) {
    Guarded([&] {
        if (OnInfo)
            OnInfo(*this, code, socket);
    });
}

template <class Fn> void TBinaryServer::Raise(const Fn& handler, TBufferedSocket& socket) {
    Guarded([&] {
        if (handler)
            handler(*this, socket);
    });
}

void TBinaryServer::Listen(SocketClass socketClass) {
    if (IsListening())
        throw ESockError(sockmsg::kAlreadyOpened);
    // None gets its own message before the general check that only Buffered is accepted.
    if (socketClass == SocketClass::None)
        throw ESockError(sockmsg::kNoSocketClass);
    if (socketClass != SocketClass::Buffered)
        throw ESockError(kNotStreamClass);
    const sockaddr_in endpoint = ResolveEndpoint(Address, Port, true);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        ThrowSockError(sockmsg::kCreating, errno);
    // Lets the port be bound again while earlier connections on it linger in TIME_WAIT; a failure
    // here is ignored.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    using Step = std::pair<bool, const char*>;
    // The first failing step supplies the message; a QueueLength below 1 counts as 1.
    for (const Step& step :
         {Step{::bind(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) == 0,
               sockmsg::kBinding},
          Step{::listen(fd, std::max(1, QueueLength)) == 0, sockmsg::kListening}}) {
        if (!step.first) {
            // errno is saved first because close may overwrite it.
            const int error = errno;
            ::close(fd);
            ThrowSockError(step.second, error);
        }
    }
    // The descriptor is stored only after every step succeeded, so IsListening stays false after
    // any throw.
    listenFd_ = fd;
    listenNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this,
            [this] { Guarded([this] { AcceptPending(); }); });
    Info(SocketInfo::Listening, nullptr);
}

quint16 TBinaryServer::BoundPort() const {
    if (!IsListening())
        return 0;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        ThrowSockError(sockmsg::kGetSockName, errno);
    return ntohs(addr.sin_port);
}

void TBinaryServer::AcceptPending() {
    // IsListening is checked on each pass because a handler raised inside Adopt may Close the
    // server.
    while (IsListening()) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return; // nothing more waits, or the attempt went away meanwhile
        Adopt(fd);
    }
}

void TBinaryServer::Adopt(int fd) {
    // The socket joins the list before the limit check, so the count includes it: with
    // MaxConnections 16, the 17th makes the size 17 and is rejected.
    auto* socket = new TBufferedSocket;
    connections_.push_back(socket);
    SetUpBufferedSocket(*socket, this);
    connect(socket, &TStreamSocket::ReadyRead, this, [this, socket] { Raise(OnRead, *socket); });
    connect(socket, &TStreamSocket::ReadyWrite, this, [this, socket] { Raise(OnWrite, *socket); });
    connect(socket, &TStreamSocket::PeerClosed, this, [this, socket] {
        Info(SocketInfo::Disconnected, socket);
        Raise(OnDisconnect, *socket);
        socket->Close(); // leaves the list through Closed
    });
    connect(socket, &TStreamSocket::Closed, this, [this, socket] { Drop(socket); });
    socket->Attach(fd, false);

    if (static_cast<int>(connections_.size()) > MaxConnections) {
        Info(SocketInfo::Rejecting, socket);
        Raise(OnReject, *socket);
        socket->Close();
        return;
    }
    Info(SocketInfo::Accepting, socket);
    Raise(OnAccept, *socket);
}

// Sockets not in the list are ignored, such as those already taken out by Close; this server's own
// connections to the socket are cut first.
void TBinaryServer::Drop(TBufferedSocket* socket) {
    const auto it = std::find(connections_.begin(), connections_.end(), socket);
    if (it == connections_.end())
        return;
    connections_.erase(it);
    QObject::disconnect(socket, nullptr, this, nullptr);
    // Whoever closed it may still be using it.
    socket->deleteLater();
}

void TBinaryServer::Close() {
    // The list is emptied before any release, so a Closed signal that reaches Drop finds nothing
    // and no socket is deleted twice.
    for (TBufferedSocket* socket : std::exchange(connections_, {}))
        TStreamSocket::Release(std::unique_ptr<TStreamSocket>(socket));
    if (listenNotifier_) {
        // Disabled and deleted later because Close may run inside this notifier's own activated
        // signal.
        listenNotifier_->setEnabled(false);
        listenNotifier_.release()->deleteLater();
    }
    if (listenFd_ >= 0)
        ::close(listenFd_);
    // -1 marks the server as not listening, so calling Close again does no harm.
    listenFd_ = -1;
}

} // namespace norvu
