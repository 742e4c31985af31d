/*
 * Carries all of a TCP connection's traffic through a read buffer and a write buffer, each bounded
 * by its capacity. HandleReadable fills the read buffer from RawRecv, passes bytes to a receive
 * stream if one is set, emits ReadyRead, and stops the read watch when the buffer stays full.
 * WriteBuffer queues bytes; FlushBuffer sends them, refilling from a send stream as space frees,
 * and keeps the write watch on while bytes remain. A stream transfer ends on completion, on
 * failure or on destruction, and a stream the socket owns is then deleted.
 */
#include "net/buffered_socket.h"

#include "net/sock_error.h"

#include <QIODevice>

#include <cerrno>
#include <sys/socket.h>

namespace norvu {

namespace {

const char* const kRawRefused = "Recv or Send cannot be called on a buffered socket.";
const char* const kSizeLoses = "Cannot change buffer size - data will be lost.";
const char* const kPullUpTooLarge =
    "Cannot pull up buffer - amount to pull up larger than total buffer.";
const char* const kReadFull = "Read buffer full, user did not flush";
const char* const kWriteFull = "Write buffer full, user did not flush";
const char* const kAlreadySending = "Already sending a stream.";
const char* const kAlreadyReceiving = "Already receiving a stream.";

// EINTR counts as would-block too, so an interrupted send only stops the loop until the next
// writable event.
bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// Example: a buffer holding 10 bytes cannot shrink to 5; a size of 0 becomes 1.
void Resize(int& capacity, const QByteArray& content, int size) {
    if (content.size() > size)
        throw EBufferedSocketException(kSizeLoses);
    capacity = std::max(1, size);
}

} // namespace

TBufferedSocket::TBufferedSocket(QObject* parent) : TStreamSocket(parent) {}

TBufferedSocket::~TBufferedSocket() {
    EndSend();
    EndReceive();
}

QByteArray TBufferedSocket::ReadString() {
    throw EBufferedSocketException(kRawRefused);
}

int TBufferedSocket::WriteString(const QByteArray&) {
    throw EBufferedSocketException(kRawRefused);
}

void TBufferedSocket::SetReadBufferSize(int size) {
    Resize(readCapacity_, readBuffer_, size);
    // A larger capacity may restart reading that stopped when the buffer was full.
    WatchReadSpace();
}

void TBufferedSocket::SetWriteBufferSize(int size) {
    Resize(writeCapacity_, writeBuffer_, size);
}

// This only turns the read watch back on; HandleReadable is what turns it off.
void TBufferedSocket::WatchReadSpace() {
    if (IsOpen() && readBuffer_.size() < readCapacity_)
        SetReadWatch(true);
}

QByteArray TBufferedSocket::ReadBuffer(int count) {
    // A negative count takes nothing; a count above what is held takes all of it.
    const QByteArray front = readBuffer_.left(std::max(0, count));
    readBuffer_.remove(0, front.size());
    WatchReadSpace();
    return front;
}

void TBufferedSocket::PullUpReadBuffer(int count) {
    if (count > readBuffer_.size())
        throw EBufferedSocketException(kPullUpTooLarge);
    readBuffer_.remove(0, std::max(0, count));
    WatchReadSpace();
}

void TBufferedSocket::HandleReadable() {
    bool eof = false;
    int error = 0;
    bool gotData = false;
    while (IsOpen() && readBuffer_.size() < readCapacity_) {
        const qsizetype filled = readBuffer_.size();
        const qint64 space = readCapacity_ - filled;
        // The buffer is grown to give RawRecv room, then cut to what arrived: capacity 1024, 1000
        // held, space 24, and n = 10 leaves 1010.
        readBuffer_.resize(filled + space);
        const qint64 n = RawRecv(readBuffer_.data() + filled, space, eof);
        readBuffer_.resize(filled + std::max<qint64>(0, n));
        if (n <= 0) {
            // A negative result carries the error code negated; zero without eof ends the loop
            // without closing.
            error = n < 0 ? static_cast<int>(-n) : 0;
            break;
        }
        gotData = true;
        emit ReadBufferChange();
    }
    // The receive stream gets its bytes before ReadyRead, so handlers see only bytes beyond the
    // transfer.
    MoveToStream();
    if (gotData && IsOpen())
        emit ReadyRead();
    // Any handler above may have closed the socket.
    if (!IsOpen())
        return;
    if (eof || error != 0) {
        ReportPeerClosed();
        return;
    }
    // ReadBufferFull lets handlers drain the buffer; only if it is still full is the read watch
    // turned off and the throw raised.
    if (readBuffer_.size() >= readCapacity_) {
        emit ReadBufferFull();
        if (IsOpen() && readBuffer_.size() >= readCapacity_) {
            // Stop reading until room is made; nothing is dropped.
            SetReadWatch(false);
            throw EBufferedSocketException(kReadFull);
        }
    }
}

void TBufferedSocket::MoveToStream() {
    if (!receiveStream_)
        return;
    // Example: with 100 remaining and 300 held, 100 go to the stream and 200 stay.
    const qint64 count = std::min<qint64>(receiveRemaining_, readBuffer_.size());
    if (count > 0) {
        const qint64 written = receiveStream_->write(readBuffer_.constData(), count);
        if (written <= 0) {
            // The stream refuses data (disk full, closed file): stop without claiming
            // the stream complete; the bytes stay in the read buffer.
            EndReceive();
            return;
        }
        // Only what the stream took is removed, so after a partial write the rest stays buffered.
        readBuffer_.remove(0, written);
        receiveRemaining_ -= written;
        WatchReadSpace();
        if (readBuffer_.isEmpty())
            emit ReadBufferEmpty();
    }
    // A transfer of 0 bytes also ends here, so FileReceived follows at once.
    if (receiveStream_ && receiveRemaining_ <= 0) {
        EndReceive();
        emit FileReceived();
    }
}

int TBufferedSocket::WriteBuffer(const char* data, int count) {
    // A count above the whole capacity throws even when the buffer is empty; otherwise the copy is
    // cut to the free space: capacity 1024 with 1000 held and count 50 copies 24.
    if (count > writeCapacity_)
        throw EBufferedSocketException(kWriteFull);
    const int take =
        std::clamp(writeCapacity_ - static_cast<int>(writeBuffer_.size()), 0, std::max(0, count));
    writeBuffer_.append(data, take);
    if (take > 0 && writeBuffer_.size() >= writeCapacity_)
        emit WriteBufferFull();
    return take;
}

void TBufferedSocket::RefillFromStream() {
    if (!sendStream_ || sendStreamFailed_)
        return;
    const qsizetype space = writeCapacity_ - writeBuffer_.size();
    if (space <= 0 || sendStream_->atEnd())
        return;
    const qsizetype filled = writeBuffer_.size();
    writeBuffer_.resize(filled + space);
    const qint64 n = sendStream_->read(writeBuffer_.data() + filled, space);
    writeBuffer_.resize(filled + std::max<qint64>(0, n));
    // A failed read marks the stream so that it is not read again and FinishSendIfDone ends it
    // without FileSent.
    if (n < 0)
        sendStreamFailed_ = true;
}

int TBufferedSocket::FlushBuffer() {
    RefillFromStream();
    int error = 0;
    // Nothing is sent while the connect is still in progress.
    while (IsOpen() && !IsConnecting() && !writeBuffer_.isEmpty()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(fd_, writeBuffer_.constData(),
                                 static_cast<size_t>(writeBuffer_.size()), MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && !WouldBlock(errno))
                error = errno;
            break;
        }
        writeBuffer_.remove(0, n);
        emit WriteBufferChange();
        RefillFromStream();
    }
    if (!IsOpen())
        return error;
    // The write watch stays on while bytes remain or the connect is pending, so HandleWritable
    // resumes sending.
    SetWriteWatch(!writeBuffer_.isEmpty() || IsConnecting());
    if (error == 0 && writeBuffer_.isEmpty() && !IsConnecting()) {
        emit WriteBufferEmpty();
        FinishSendIfDone();
    }
    return error;
}

void TBufferedSocket::FinishSendIfDone() {
    if (!sendStream_ || !writeBuffer_.isEmpty())
        return;
    if (sendStreamFailed_) {
        // A stream that cannot be read is not reported as sent.
        EndSend();
        return;
    }
    if (!sendStream_->atEnd())
        return;
    EndSend();
    emit FileSent();
}

void TBufferedSocket::Flush() {
    if (!IsOpen())
        throw ESockError(sockmsg::kNotOpen);
    if (const int error = FlushBuffer())
        ThrowSockError(sockmsg::kSending, error);
}

void TBufferedSocket::HandleWritable() {
    // A failed send is reported as the peer closing.
    if (FlushBuffer() != 0) {
        ReportPeerClosed();
        return;
    }
    if (IsOpen())
        emit ReadyWrite();
}

// A second stream while one is being sent throws; a null stream is ignored; an open socket starts
// sending at once.
void TBufferedSocket::SendStream(QIODevice* stream, bool ownsStream) {
    if (sendStream_)
        throw EBufferedSocketException(kAlreadySending);
    if (!stream)
        return;
    sendStream_ = stream;
    ownsSendStream_ = ownsStream;
    sendStreamFailed_ = false;
    if (IsOpen())
        Flush();
}

// A negative count becomes 0; bytes already in the read buffer go to the stream first.
void TBufferedSocket::ReceiveStream(QIODevice* stream, qint64 count, bool ownsStream) {
    if (receiveStream_)
        throw EBufferedSocketException(kAlreadyReceiving);
    if (!stream)
        return;
    receiveStream_ = stream;
    ownsReceiveStream_ = ownsStream;
    receiveRemaining_ = std::max<qint64>(0, count);
    MoveToStream();
}

void TBufferedSocket::EndSend() {
    QIODevice* stream = std::exchange(sendStream_, nullptr);
    if (stream && ownsSendStream_)
        delete stream;
}

void TBufferedSocket::EndReceive() {
    QIODevice* stream = std::exchange(receiveStream_, nullptr);
    receiveRemaining_ = 0;
    if (stream && ownsReceiveStream_)
        delete stream;
}

} // namespace norvu
