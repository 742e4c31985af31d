#pragma once

#include "dcc/dcc_ack_decoder.h"

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace norvu {

// The data path of one outbound transfer: the file's range [start, end) goes to the peer
// with sendfile() as fast as the connection takes it, and the peer's acknowledgements are
// read as they come. It owns both descriptors. The core looks at the counters when it
// wants to; the hooks are called once per wake-up at most, never per write.
class DccSendPump : public QObject {
    Q_OBJECT
public:
    // What one wake-up writes at most before the event loop runs again.
    static constexpr qint64 kMaxBytesPerWakeUp = 8 * 1024 * 1024;
    // The socket's send buffer (the kernel may double it).
    static constexpr int kSendBufferBytes = 4 * 1024 * 1024;
    // Acknowledgements are read this much at a time.
    static constexpr qint64 kAckReadBytes = 4096;
    // Reads of acknowledgements one wake-up makes at most.
    static constexpr int kMaxAckReadsPerWakeUp = 16;

    enum class End {
        Closed,     // the peer closed the connection cleanly
        Reset,      // the connection broke
        FileFailed, // the file could not be read up to end (it shrank, or a read failed)
    };
    struct Hooks {
        std::function<void()> acknowledged; // a read took at least one acknowledgement
        std::function<void(End)> ended;     // nothing more happens; the hook may delete later
    };

    DccSendPump(int socketFd, int fileFd, quint64 start, quint64 end, Hooks hooks,
                QObject* parent = nullptr);
    ~DccSendPump() override;

    quint64 Written() const { return written_; } // the file position sent up to
    bool AllWritten() const { return written_ >= end_; }
    quint64 Acknowledged() const { return acks_.Acknowledged(); }
    bool AnyAcknowledged() const { return acks_.AnyTaken(); }
    // Closes the connection and the file at once; no hook is called after.
    void Stop();

private:
    void Write();
    void Read();
    void Ended(End end);

    int socket_;
    int file_;
    quint64 written_;
    const quint64 end_;
    DccAckDecoder acks_;
    const Hooks hooks_;
    QSocketNotifier* readable_;
    QSocketNotifier* writable_;
};

} // namespace norvu
