/*
 * Drives one non-blocking TCP descriptor from the Qt event loop through a read and a write
 * QSocketNotifier. While connecting, only the write notice runs, and OnWritable reads SO_ERROR,
 * emits Connected and switches to data mode. A read notice peeks to tell data from the peer's
 * close, then stays off until ReadString re-arms it. Writes go through pending_, which
 * FlushPending drains on write notices. dispatchDepth_ counts the socket's own notices on the
 * stack, so notifiers and the socket are deleted later rather than under a running notice.
 */
#include "net/stream_socket.h"

#include "base/guard.h"
#include "net/sock_error.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace norvu {

namespace {

constexpr qint64 kMaxStringRead = 255;

// EINTR is counted with the would-block cases, so an interrupted call waits for the next notice
// instead of being reported as a failure.
bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Counts how deep the socket's own notices are on the call stack.
struct DispatchScope {
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    int& depth_;
};

using NameCall = int (*)(int, sockaddr*, socklen_t*);

quint16 PortOf(int fd, NameCall call, const char* failure) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (call(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        ThrowSockError(failure, errno);
    return addr.sin_family == AF_INET ? ntohs(addr.sin_port) : 0;
}

QString DottedName(int fd, NameCall call, const char* failure) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (call(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        ThrowSockError(failure, errno);
    if (addr.sin_family != AF_INET)
        return QString();
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

TStreamSocket::TStreamSocket(QObject* parent) : QObject(parent) {}

TStreamSocket::~TStreamSocket() {
    CloseDescriptor();
}

void TStreamSocket::Release(std::unique_ptr<TStreamSocket> socket) {
    if (!socket)
        return;
    // Every connection from the socket is cut first, so the Closed signal that Close() emits
    // reaches no receiver.
    QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
    socket->Close();
    if (socket->InDispatch())
        socket.release()->deleteLater();
}

void TStreamSocket::Attach(int fd, bool connecting) {
    CloseDescriptor();
    fd_ = fd;
    connecting_ = connecting;
    peerClosed_ = false;
    readNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    writeNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, [this] {
        DispatchScope scope(dispatchDepth_);
        Guarded([this] { OnReadable(); });
    });
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, [this] {
        DispatchScope scope(dispatchDepth_);
        Guarded([this] { OnWritable(); });
    });
    // A connect in progress is reported as writable, so only the write notice watches it; reading
    // starts once OnWritable sees the connect finish.
    readNotifier_->setEnabled(!connecting);
    writeNotifier_->setEnabled(connecting || !pending_.isEmpty());
}

void TStreamSocket::DropNotifier(std::unique_ptr<QSocketNotifier>& notifier) {
    if (!notifier)
        return;
    // Disabling and disconnecting first means a notifier kept alive by deleteLater sends no
    // further notice.
    notifier->setEnabled(false);
    notifier->disconnect();
    // A notifier may be the sender of the notice now running.
    if (InDispatch())
        notifier.release()->deleteLater();
    else
        notifier.reset();
}

void TStreamSocket::CloseDescriptor() {
    DropNotifier(readNotifier_);
    DropNotifier(writeNotifier_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    connecting_ = false;
    pending_.clear();
}

void TStreamSocket::Close() {
    // Closed is emitted only for a socket that was open, so a second Close() does nothing.
    if (fd_ < 0)
        return;
    CloseDescriptor();
    emit Closed();
}

void TStreamSocket::SetReadWatch(bool on) {
    if (readNotifier_ && fd_ >= 0)
        readNotifier_->setEnabled(on && !peerClosed_ && !connecting_);
}

void TStreamSocket::SetWriteWatch(bool on) {
    if (writeNotifier_ && fd_ >= 0)
        writeNotifier_->setEnabled(on && !peerClosed_);
}

void TStreamSocket::ReportPeerClosed() {
    if (peerClosed_)
        return;
    peerClosed_ = true;
    if (readNotifier_)
        readNotifier_->setEnabled(false);
    if (writeNotifier_)
        writeNotifier_->setEnabled(false);
    emit PeerClosed();
}

qint64 TStreamSocket::RawRecv(char* data, qint64 size, bool& eof) {
    eof = false;
    const ssize_t n = ::recv(fd_, data, static_cast<size_t>(size), 0);
    if (n > 0)
        return n;
    if (n == 0) {
        eof = true;
        return 0;
    }
    return WouldBlock(errno) ? 0 : -errno;
}

void TStreamSocket::OnReadable() {
    if (connecting_)
        return;
    HandleReadable();
}

void TStreamSocket::HandleReadable() {
    char probe = 0;
    // MSG_PEEK looks at one byte without taking it, so the data stays for ReadString. A result of
    // 0 means the peer closed, and a hard error is treated the same way.
    const ssize_t n = ::recv(fd_, &probe, 1, MSG_PEEK);
    if (n == 0 || (n < 0 && !WouldBlock(errno))) {
        ReportPeerClosed();
        return;
    }
    if (n < 0)
        return;
    // The next notice waits for a read, so a handler that leaves data unread is asked
    // again after it reads, and one that never reads does not make us spin.
    SetReadWatch(false);
    emit ReadyRead();
}

void TStreamSocket::OnWritable() {
    if (!connecting_) {
        HandleWritable();
        return;
    }
    int error = 0;
    socklen_t len = sizeof error;
    // SO_ERROR holds the outcome of the non-blocking connect; if getsockopt itself fails, its
    // errno is reported instead.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        error = errno;
    connecting_ = false;
    // On failure both watches go off, but the descriptor stays open until Close().
    if (error != 0) {
        SetReadWatch(false);
        SetWriteWatch(false);
        emit Connected(error);
        return;
    }
    SetReadWatch(true);
    SetWriteWatch(!pending_.isEmpty());
    emit Connected(0);
    // A fresh connection is writable: send what was queued meanwhile and tell the owner.
    if (IsOpen() && !peerClosed_)
        HandleWritable();
}

void TStreamSocket::HandleWritable() {
    if (FlushPending() != 0) {
        ReportPeerClosed();
        return;
    }
    // ReadyWrite is emitted only once the queue is empty, so a writer waiting on it never finds
    // its earlier bytes still queued.
    if (IsOpen() && pending_.isEmpty())
        emit ReadyWrite();
}

int TStreamSocket::FlushPending(qsizetype* sent) {
    qsizetype total = 0;
    int error = 0;
    // Nothing is sent while connecting or closed. For example, with 10 bytes queued, a send that
    // takes 6 followed by a would-block leaves 4 queued and the write watch on.
    while (fd_ >= 0 && !connecting_ && total < pending_.size()) {
        // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE; the send fails with an
        // error instead.
        const ssize_t n = ::send(fd_, pending_.constData() + total,
                                 static_cast<size_t>(pending_.size() - total), MSG_NOSIGNAL);
        if (n > 0) {
            total += n;
            continue;
        }
        if (n < 0 && !WouldBlock(errno))
            error = errno;
        break;
    }
    pending_.remove(0, total);
    // After a hard send error the rest of the queue is dropped, since it can no longer go out.
    if (error != 0)
        pending_.clear();
    SetWriteWatch(!pending_.isEmpty() || connecting_);
    if (sent)
        *sent = total;
    return error;
}

QByteArray TStreamSocket::ReadString() {
    if (!IsOpen())
        throw ESockError(sockmsg::kNotOpen);
    QByteArray bytes(kMaxStringRead, Qt::Uninitialized);
    bool eof = false;
    // An orderly close by the peer also reads as 0 bytes; the re-armed watch then peeks 0 and
    // reports PeerClosed.
    const qint64 n = RawRecv(bytes.data(), bytes.size(), eof);
    // Re-arm: the next notice tells of what is left or of the peer's close.
    SetReadWatch(true);
    if (n < 0)
        ThrowSockError(sockmsg::kReceiving, static_cast<int>(-n));
    bytes.truncate(n);
    return bytes;
}

int TStreamSocket::WriteString(const QByteArray& bytes) {
    if (!IsOpen())
        throw ESockError(sockmsg::kNotOpen);
    const qsizetype queuedBefore = pending_.size();
    pending_ += bytes;
    if (connecting_)
        return 0;
    qsizetype sent = 0;
    const int error = FlushPending(&sent);
    if (error != 0)
        ThrowSockError(sockmsg::kSending, error);
    // Counts only the bytes of this call. With 4 bytes queued before and 6 added, a send of 7
    // returns 3, and a send of 3 returns 0.
    return static_cast<int>(std::max<qsizetype>(0, sent - queuedBefore));
}

QString TStreamSocket::LocalAddress() const {
    return IsOpen() ? DottedName(fd_, ::getsockname, sockmsg::kGetSockName) : QString();
}

QString TStreamSocket::RemoteAddress() const {
    return IsOpen() ? DottedName(fd_, ::getpeername, sockmsg::kGetPeerName) : QString();
}

quint16 TStreamSocket::LocalPort() const {
    return IsOpen() ? PortOf(fd_, ::getsockname, sockmsg::kGetSockName) : 0;
}

quint16 TStreamSocket::RemotePort() const {
    return IsOpen() ? PortOf(fd_, ::getpeername, sockmsg::kGetPeerName) : 0;
}

} // namespace norvu
