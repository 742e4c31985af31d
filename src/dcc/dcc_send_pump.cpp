#include "dcc/dcc_send_pump.h"

#include "base/guard.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

namespace norvu {

namespace {

// sendfile() has no MSG_NOSIGNAL: a peer that went away would raise SIGPIPE and end the
// program. The signal is held back while we write and a pending one taken away.
class SigpipeHeld {
public:
    SigpipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) == 1) {
            const timespec zero{};
            sigtimedwait(&pipe_, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t old_;
};

} // namespace

DccSendPump::DccSendPump(int socketFd, int fileFd, quint64 start, quint64 end, Hooks hooks,
                         QObject* parent)
    : QObject(parent), socket_(socketFd), file_(fileFd), written_(start), end_(end), acks_(start),
      hooks_(std::move(hooks)),
      readable_(new QSocketNotifier(socketFd, QSocketNotifier::Read, this)),
      writable_(new QSocketNotifier(socketFd, QSocketNotifier::Write, this)) {
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
    // A deep send buffer: each wake-up hands the kernel more, so fewer wake-ups per file.
    const int sendBuffer = kSendBufferBytes;
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    connect(readable_, &QSocketNotifier::activated, this, [this] { Guarded([&] { Read(); }); });
    connect(writable_, &QSocketNotifier::activated, this, [this] { Guarded([&] { Write(); }); });
    writable_->setEnabled(!AllWritten());
}

DccSendPump::~DccSendPump() {
    Stop();
}

void DccSendPump::Stop() {
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    if (socket_ >= 0)
        ::close(socket_);
    if (file_ >= 0)
        ::close(file_);
    socket_ = file_ = -1;
}

void DccSendPump::Write() {
    qint64 budget = kMaxBytesPerWakeUp;
    std::optional<End> failed;
    {
        const SigpipeHeld held;
        while (!AllWritten() && budget > 0) {
            off_t offset = off_t(written_);
            const size_t want = size_t(std::min<quint64>(end_ - written_, quint64(budget)));
            const ssize_t sent = ::sendfile(socket_, file_, &offset, want);
            if (sent > 0) {
                written_ += quint64(sent);
                budget -= sent;
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return; // full; the notifier calls again when there is room
            const bool peerGone =
                sent < 0 && (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN);
            // Otherwise the file ended before end (it shrank since the offer) or failed.
            failed = peerGone ? End::Reset : End::FileFailed;
            break;
        }
    }
    if (failed) {
        Ended(*failed);
        return;
    }
    if (AllWritten())
        writable_->setEnabled(false);
}

void DccSendPump::Read() {
    char buffer[kAckReadBytes];
    bool took = false;
    std::optional<End> end;
    // A peer that streams bytes at us must not keep the event loop here: a bounded number
    // of reads per wake-up, and the notifier calls again for the rest.
    for (int reads = 0; reads < kMaxAckReadsPerWakeUp; ++reads) {
        const ssize_t got = ::read(socket_, buffer, sizeof buffer);
        if (got > 0) {
            took = acks_.Feed(QByteArrayView(buffer, got), written_) || took;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0)
            end = End::Closed;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            end = End::Reset;
        break;
    }
    if (took && hooks_.acknowledged) {
        const int socket = socket_;
        hooks_.acknowledged();
        if (socket_ != socket)
            return; // the acknowledgement completed the transfer and it was stopped
    }
    if (end)
        Ended(*end);
}

void DccSendPump::Ended(End end) {
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    if (hooks_.ended)
        hooks_.ended(end);
}

} // namespace norvu
