#pragma once

#include "net/stream_socket.h"

#include <stdexcept>

class QIODevice;

namespace norvu {

// Misuse of a buffered socket.
class EBufferedSocketException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A TCP connection whose traffic all goes through a read buffer and a write buffer, and
// that can send a stream from its position to its end or receive a given number of bytes
// into a stream. Raw ReadString/WriteString are refused.
class TBufferedSocket : public TStreamSocket {
    Q_OBJECT
public:
    static constexpr int kDefaultBufferSize = 1024;

    explicit TBufferedSocket(QObject* parent = nullptr);
    ~TBufferedSocket() override;

    QByteArray ReadString() override;
    int WriteString(const QByteArray& bytes) override;

    int ReadBufferSize() const { return readCapacity_; }
    int WriteBufferSize() const { return writeCapacity_; }
    // Throws "Cannot change buffer size - data will be lost." when the buffer holds more
    // than the new size; a size below 1 counts as 1.
    void SetReadBufferSize(int size);
    void SetWriteBufferSize(int size);

    // What the read buffer holds; ReadBuffer takes up to `count` bytes from its front,
    // PullUpReadBuffer drops `count` bytes from its front.
    const QByteArray& ReadBufferData() const { return readBuffer_; }
    qsizetype ReadCount() const { return readBuffer_.size(); }
    QByteArray ReadBuffer(int count);
    void PullUpReadBuffer(int count);

    // Copies at most the free space of the write buffer; returns the count copied.
    int WriteBuffer(const char* data, int count);
    int WriteBuffer(const QByteArray& bytes) {
        return WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()));
    }
    qsizetype WriteCount() const { return writeBuffer_.size(); }
    // Sends what the write buffer holds, as far as the socket takes it.
    void Flush();

    // Sends the stream from its current position to its end, then FileSent.
    void SendStream(QIODevice* stream, bool ownsStream);
    // Writes the next `count` bytes that arrive (starting with what the read buffer holds
    // now) into the stream, then FileReceived. Later bytes stay in the read buffer.
    void ReceiveStream(QIODevice* stream, qint64 count, bool ownsStream);
    bool IsSending() const { return sendStream_ != nullptr; }
    bool IsReceiving() const { return receiveStream_ != nullptr; }
    qint64 ReceiveRemaining() const { return receiveRemaining_; }

signals:
    void WriteBufferEmpty();
    void ReadBufferEmpty();
    void WriteBufferFull();
    void ReadBufferFull();
    void WriteBufferChange();
    void ReadBufferChange();
    void FileSent();
    void FileReceived();

protected:
    void HandleReadable() override;
    void HandleWritable() override;

private:
    int FlushBuffer(); // 0 or the errno of a failed send
    void RefillFromStream();
    void FinishSendIfDone();
    void MoveToStream();
    void EndSend();
    void EndReceive();
    void WatchReadSpace();

    QByteArray readBuffer_;
    QByteArray writeBuffer_;
    int readCapacity_ = kDefaultBufferSize;
    int writeCapacity_ = kDefaultBufferSize;

    QIODevice* sendStream_ = nullptr;
    bool ownsSendStream_ = false;
    bool sendStreamFailed_ = false;
    QIODevice* receiveStream_ = nullptr;
    bool ownsReceiveStream_ = false;
    qint64 receiveRemaining_ = 0;
};

} // namespace norvu
