#include "session/socket_link.h"

namespace norvu {

SocketLink::SocketLink(QObject* parent) : QObject(parent) {
    ircsocket_.SetTimeOut(60);
    lookup_.SetTimeOut(0);
    lookup_.OnAsyncComplete = [this](TBasicClientSocket&, const TAsyncHostInfo& info) {
        if (events.lookupDone)
            events.lookupDone(info.errorCode, info.HostInfoAddress());
    };
    ircsocket_.OnConnect = [this](TBasicClientSocket&, TStreamSocket& socket) {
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
        stream_ = nullptr;
        if (events.disconnected)
            events.disconnected(ircsocket_.LastError()); // empty unless the attempt failed
    };
}

SocketLink::~SocketLink() = default;

void SocketLink::LookupHost(const QString& host) {
    lookup_.LookupHost(host);
}

void SocketLink::Open(const QString& address, quint16 port) {
    stream_ = nullptr;
    ircsocket_.Address = address;
    ircsocket_.Port = QString::number(port);
    ircsocket_.Open(SocketClass::Stream);
}

void SocketLink::Close() {
    stream_ = nullptr;
    ircsocket_.Close();
}

QByteArray SocketLink::Read() {
    return stream_ ? stream_->ReadString() : QByteArray();
}

void SocketLink::Write(const QByteArray& bytes) {
    if (stream_)
        stream_->WriteString(bytes);
}

qsizetype SocketLink::PendingWrite() const {
    return stream_ ? stream_->PendingWrite() : 0;
}

QString SocketLink::LocalAddress() const {
    return stream_ ? stream_->LocalAddress() : QString();
}

quint16 SocketLink::LocalPort() const {
    return stream_ ? stream_->LocalPort() : 0;
}

quint16 SocketLink::ServerPort() const {
    return stream_ ? stream_->RemotePort() : 0;
}

} // namespace norvu
