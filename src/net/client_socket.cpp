#include "net/client_socket.h"

#include "base/guard.h"
#include "net/buffered_socket.h"
#include "net/endpoint.h"
#include "net/sock_error.h"
#include "net/time_out_timer.h"

#include <QHostInfo>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace norvu {

namespace {

// Names under the reserved "invalid" top-level domain never resolve; they are answered
// here so that the answer never depends on a name server.
bool IsReservedInvalidName(const QString& host) {
    const QString name = host.trimmed().toLower();
    return name == QLatin1String("invalid") || name.endsWith(QLatin1String(".invalid")) ||
           name == QLatin1String("invalid.");
}

TAsyncHostInfo FromHostInfo(const QString& host, const QHostInfo& result) {
    TAsyncHostInfo info;
    info.name = host;
    if (result.error() != QHostInfo::NoError) {
        info.errorCode = result.error() == QHostInfo::HostNotFound ? kHostNotFound : kTryAgain;
        return info;
    }
    // The components speak IPv4 only; a name with only IPv6 addresses has no usable record.
    for (const QHostAddress& address : result.addresses()) {
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        if (isV4)
            info.addresses.append(QHostAddress(v4));
    }
    if (info.addresses.isEmpty())
        info.errorCode = kNoData;
    return info;
}

std::unique_ptr<TStreamSocket> MakeStream() {
    return std::make_unique<TStreamSocket>();
}
std::unique_ptr<TStreamSocket> MakeBuffered() {
    return std::make_unique<TBufferedSocket>();
}

} // namespace

QString TAsyncHostInfo::HostInfoAddress() const {
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    return QString();
}

TBasicClientSocket::TBasicClientSocket(QObject* parent) : QObject(parent) {}

TBasicClientSocket::~TBasicClientSocket() {
    StopCountdown();
    TStreamSocket::Release(std::move(socket_));
}

void TBasicClientSocket::SetTimeOut(int seconds) {
    timeOut_ = std::max(0, seconds);
}

bool TBasicClientSocket::IsOpen() const {
    return socket_ && socket_->IsOpen();
}

int TBasicClientSocket::WaitingForTimeOut() {
    return TimeOutTimer::Instance().WaitingCount();
}

bool TBasicClientSocket::TimeOutTimerRunning() {
    return TimeOutTimer::Instance().IsRunning();
}

void TBasicClientSocket::Info(SocketInfo code) {
    Guarded([&] {
        if (OnInfo)
            OnInfo(*this, code, socket_.get());
    });
}

std::unique_ptr<TStreamSocket> TBasicClientSocket::CreateSocket(SocketClass socketClass) {
    using Factory = std::unique_ptr<TStreamSocket> (*)();
    static const std::pair<SocketClass, Factory> kFactories[] = {
        {SocketClass::Stream, MakeStream},
        {SocketClass::Buffered, MakeBuffered},
    };
    for (const auto& [kind, factory] : kFactories)
        if (kind == socketClass)
            return factory();
    throw ESockError(sockmsg::kNoSocketClass);
}

void TBasicClientSocket::Open(SocketClass socketClass) {
    if (IsOpen())
        throw ESockError(sockmsg::kAlreadyOpened);
    if (socketClass == SocketClass::None)
        throw ESockError(sockmsg::kNoSocketClass);
    const sockaddr_in endpoint = ResolveEndpoint(Address, Port, false);

    std::unique_ptr<TStreamSocket> socket = CreateSocket(socketClass);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        ThrowSockError(sockmsg::kCreating, errno);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0 &&
        errno != EINPROGRESS) {
        const int error = errno;
        ::close(fd);
        ThrowSockError(sockmsg::kConnecting, error);
    }

    TStreamSocket::Release(std::move(socket_));
    socket_ = std::move(socket);
    lastError_.clear();
    lastErrorCode_ = 0;
    TStreamSocket* s = socket_.get();
    connect(s, &TStreamSocket::Connected, this, [this](int error) { HandleConnected(error); });
    connect(s, &TStreamSocket::PeerClosed, this, [this] { HandlePeerClosed(); });
    connect(s, &TStreamSocket::ReadyRead, this, [this, s] {
        Guarded([&] {
            if (OnRead)
                OnRead(*this, *s);
        });
    });
    connect(s, &TStreamSocket::ReadyWrite, this, [this, s] {
        Guarded([&] {
            if (OnWrite)
                OnWrite(*this, *s);
        });
    });
    // Completion is always reported from the event loop, even when the connect finished at
    // once, so the caller sees the same order of events either way.
    s->Attach(fd, true);

    Info(SocketInfo::Connecting);
    if (timeOut_ > 0 && OnTimeOut) {
        countdown_ = timeOut_;
        TimeOutTimer::Instance().Join(this, [this] { Tick(); });
    }
}

void TBasicClientSocket::StopCountdown() {
    countdown_ = 0;
    TimeOutTimer::Instance().Leave(this);
}

void TBasicClientSocket::Tick() {
    if (countdown_ <= 0)
        return;
    if (--countdown_ > 0)
        return;
    StopCountdown();
    // The socket stays as it is: the handler decides whether to close it.
    Info(SocketInfo::TimedOut);
    if (OnTimeOut)
        OnTimeOut(*this, socket_.get());
}

void TBasicClientSocket::HandleConnected(int error) {
    StopCountdown();
    TStreamSocket* s = socket_.get();
    if (!s)
        return;
    if (error == 0) {
        Info(SocketInfo::Connection);
        Guarded([&] {
            if (OnConnect)
                OnConnect(*this, *s);
        });
        return;
    }
    // A failed attempt leaves nothing connected: close it, keep the reason, and announce
    // it as a disconnect so that no one starts talking on it.
    lastErrorCode_ = error;
    lastError_ = QString::fromLocal8Bit(std::strerror(error));
    s->Close();
    Info(SocketInfo::Disconnected);
    Guarded([&] {
        if (OnDisconnect)
            OnDisconnect(*this, s);
    });
}

void TBasicClientSocket::HandlePeerClosed() {
    TStreamSocket* s = socket_.get();
    Info(SocketInfo::Disconnected);
    Guarded([&] {
        if (OnDisconnect)
            OnDisconnect(*this, s);
    });
}

void TBasicClientSocket::Close() {
    StopCountdown();
    ++lookupGeneration_; // an answer still on its way is dropped
    TStreamSocket::Release(std::move(socket_));
}

void TBasicClientSocket::DeliverLookup(quint64 generation, const TAsyncHostInfo& info) {
    if (generation != lookupGeneration_)
        return;
    Guarded([&] {
        if (OnAsyncComplete)
            OnAsyncComplete(*this, info);
    });
}

void TBasicClientSocket::LookupHost(const QString& host) {
    const quint64 generation = ++lookupGeneration_;
    Info(SocketInfo::LookingUp);
    const QString name = host.trimmed();
    if (name.isEmpty() || IsDottedIPv4(name) || IsReservedInvalidName(name)) {
        TAsyncHostInfo info;
        info.name = host;
        if (IsDottedIPv4(name))
            info.addresses.append(QHostAddress(name));
        else
            info.errorCode = kHostNotFound;
        // Still answered from the event loop, like every other lookup.
        QTimer::singleShot(0, this, [this, generation, info] { DeliverLookup(generation, info); });
        return;
    }
    // The resolver runs on Qt's lookup threads; the answer comes back queued to a relay
    // object on the GUI thread. The relay outlives this component and is always answered
    // (Qt 6.4 leaks the callback of a lookup whose receiver was deleted or aborted), and
    // the answer is dropped when the component is gone.
    auto* relay = new QObject;
    const QPointer<TBasicClientSocket> self(this);
    QHostInfo::lookupHost(name, relay, [relay, self, generation, host](const QHostInfo& r) {
        relay->deleteLater();
        if (self)
            self->DeliverLookup(generation, FromHostInfo(host, r));
    });
}

} // namespace norvu
