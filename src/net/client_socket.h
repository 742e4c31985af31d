#pragma once

#include "net/stream_socket.h"

#include <QHostAddress>
#include <QList>
#include <functional>

namespace norvu {

// Result of an asynchronous host lookup.
struct TAsyncHostInfo {
    QString name;
    int errorCode = 0; // 0 = found
    QList<QHostAddress> addresses;
    // The first IPv4 address found, in dotted form; empty when none.
    QString HostInfoAddress() const;
};

// Event-driven TCP client: connects with an optional time-out, looks up host names
// off the GUI thread, and announces everything as events on the GUI thread.
class TBasicClientSocket : public QObject {
    Q_OBJECT
public:
    explicit TBasicClientSocket(QObject* parent = nullptr);
    ~TBasicClientSocket() override;

    QString Address;
    QString Port;
    QString Protocol = QStringLiteral("tcp");
    void SetTimeOut(int seconds); // negative is stored as 0
    int TimeOut() const { return timeOut_; }

    std::function<void(TBasicClientSocket&, SocketInfo, TStreamSocket*)> OnInfo;
    std::function<void(TBasicClientSocket&, TStreamSocket&)> OnConnect;
    std::function<void(TBasicClientSocket&, TStreamSocket*)> OnTimeOut;
    std::function<void(TBasicClientSocket&, TStreamSocket*)> OnDisconnect;
    std::function<void(TBasicClientSocket&, TStreamSocket&)> OnRead;
    std::function<void(TBasicClientSocket&, TStreamSocket&)> OnWrite;
    std::function<void(TBasicClientSocket&, const TAsyncHostInfo&)> OnAsyncComplete;

    // Starts connecting to Address:Port. Throws ESockError ("Socket Already opened",
    // "No address specified", "Error %d (%s) connecting", ...). The outcome comes later:
    // OnConnect for a working connection; a refused or failed attempt closes itself and
    // raises OnDisconnect with LastError() set, so Open may be called again from there.
    // A peer's close raises OnDisconnect and leaves the socket to the handler to Close.
    void Open(SocketClass socketClass = SocketClass::Stream);
    // Closes the connection, stops the countdown and drops any lookup answer on its way.
    // Safe from inside this component's own handlers; do not delete the component there
    // (use deleteLater).
    void Close();
    bool IsOpen() const;
    TStreamSocket* Socket() const { return socket_.get(); }

    // Starts an asynchronous lookup; OnAsyncComplete answers later on the GUI thread.
    void LookupHost(const QString& host);

    // Seconds left before the time-out fires; 0 when not counting down.
    int TimeOutRemaining() const { return countdown_; }
    // One tick of the shared one-second timer (internal; public for the timer).
    void Tick();

    // Why the last connection attempt failed: the system's text ("Connection refused")
    // and errno; empty and 0 while nothing failed.
    QString LastError() const { return lastError_; }
    int LastErrorCode() const { return lastErrorCode_; }

    // The shared time-out timer: how many components wait on it, and whether it runs.
    static int WaitingForTimeOut();
    static bool TimeOutTimerRunning();

protected:
    virtual std::unique_ptr<TStreamSocket> CreateSocket(SocketClass socketClass);
    void Info(SocketInfo code);

private:
    void HandleConnected(int error);
    void HandlePeerClosed();
    void StopCountdown();
    void DeliverLookup(quint64 generation, const TAsyncHostInfo& info);

    int timeOut_ = 0;
    int countdown_ = 0;
    quint64 lookupGeneration_ = 0;
    int lastErrorCode_ = 0;
    QString lastError_;
    std::unique_ptr<TStreamSocket> socket_;
};

} // namespace norvu
