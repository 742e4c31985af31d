#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string>

class QSocketNotifier;

namespace norvu {

// Every socket failure. The message is one of the fixed templates, filled with the
// platform's error number and its text; Code() is that number (errno or a lookup error),
// 0 for failures without one, so callers test the number rather than the text.
class ESockError : public std::runtime_error {
public:
    explicit ESockError(const std::string& what, int code = 0)
        : std::runtime_error(what), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// Info codes passed to OnInfo.
enum class SocketInfo {
    Inactive = 0,
    LookingUp = 1,
    Connecting = 2,
    Connection = 3,
    Listening = 4,
    ReceivingData = 5,
    SendingData = 6,
    Closed = 7,
    TimedOut = 8,
    Accepting = 9,
    NoSuchSocket = 10,
    Rejecting = 11,
    Disconnected = 12,
};
QString SocketInfoText(SocketInfo code);

// The kind of socket object a component creates for a connection.
enum class SocketClass { None, Stream, Buffered };

// One connected (or connecting) TCP socket over a POSIX non-blocking descriptor.
class TStreamSocket : public QObject {
    Q_OBJECT
public:
    explicit TStreamSocket(QObject* parent = nullptr);
    ~TStreamSocket() override;

    bool IsOpen() const { return fd_ >= 0; }
    // Open but the connect has not completed yet.
    bool IsConnecting() const { return connecting_; }
    int Descriptor() const { return fd_; }

    // Reads whatever waits, at most 255 bytes; empty when nothing waits.
    virtual QByteArray ReadString();
    // Hands the bytes to the socket and returns how many it took (0 when it would block).
    // Bytes the socket does not take are queued and sent when it becomes writable, so a
    // line is never lost or cut; the return value still counts only what went out now.
    virtual int WriteString(const QByteArray& bytes);
    // Bytes queued by WriteString that the socket has not taken yet.
    qsizetype PendingWrite() const { return pending_.size(); }

    // Dotted IPv4 text of the local end; empty when not open.
    QString LocalAddress() const;
    QString RemoteAddress() const;
    // The ports of the two ends; 0 when not open.
    quint16 LocalPort() const;
    quint16 RemotePort() const;
    void Close();

    // Internal to the components: adopt a descriptor and watch it.
    void Attach(int fd, bool connecting);
    // True while one of this socket's own notices is running, i.e. the socket is on the
    // call stack and must be released with deleteLater().
    bool InDispatch() const { return dispatchDepth_ > 0; }
    // Frees a socket now, or later when it is on the call stack.
    static void Release(std::unique_ptr<TStreamSocket> socket);

signals:
    void ReadyRead();
    void ReadyWrite();
    void Connected(int error); // connect completion; error 0 when it worked
    void PeerClosed();
    void Closed(); // Close() was called on an open socket

protected:
    // Readiness notices after the connect phase; the buffered socket replaces them.
    virtual void HandleReadable();
    virtual void HandleWritable();
    // Sends queued bytes as far as the socket takes them. Returns 0 or the errno of a
    // failed send; `sent` counts the bytes that went out.
    int FlushPending(qsizetype* sent = nullptr);
    void SetWriteWatch(bool on);
    void SetReadWatch(bool on);
    // The peer has gone: stop watching and tell the owner once.
    void ReportPeerClosed();
    // recv with would-block counted as 0 bytes; a negative result is -errno; `eof` is set
    // when the peer has closed its side.
    qint64 RawRecv(char* data, qint64 size, bool& eof);
    int fd_ = -1;

private:
    void CloseDescriptor();
    void DropNotifier(std::unique_ptr<QSocketNotifier>& notifier);
    void OnReadable();
    void OnWritable();

    bool connecting_ = false;
    bool peerClosed_ = false;
    int dispatchDepth_ = 0;
    QByteArray pending_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
};

} // namespace norvu
