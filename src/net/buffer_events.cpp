/*
 * Sizes a new buffered socket and connects each of its eight buffer signals to the matching
 * handler member, through a table that pairs signals with member pointers. Each connection lives
 * as long as both the socket and `context`.
 */
#include "net/buffer_events.h"

#include "base/guard.h"

namespace norvu {

void TBufferEvents::SetUpBufferedSocket(TBufferedSocket& socket, QObject* context) {
    socket.SetReadBufferSize(ReadBufferSize);
    socket.SetWriteBufferSize(WriteBufferSize);
    using Signal = void (TBufferedSocket::*)();
    static const std::pair<Signal, Handler TBufferEvents::*> kEvents[] = {
        {&TBufferedSocket::WriteBufferEmpty, &TBufferEvents::OnWriteBufferEmpty},
        {&TBufferedSocket::ReadBufferEmpty, &TBufferEvents::OnReadBufferEmpty},
        {&TBufferedSocket::WriteBufferFull, &TBufferEvents::OnWriteBufferFull},
        {&TBufferedSocket::ReadBufferFull, &TBufferEvents::OnReadBufferFull},
        {&TBufferedSocket::WriteBufferChange, &TBufferEvents::OnWriteBufferChange},
        {&TBufferedSocket::ReadBufferChange, &TBufferEvents::OnReadBufferChange},
        {&TBufferedSocket::FileSent, &TBufferEvents::OnFileSent},
        {&TBufferedSocket::FileReceived, &TBufferEvents::OnFileReceived},
    };
    TBufferedSocket* s = &socket;
    for (const auto& row : kEvents) {
        const auto handler = row.second;
        // The member is read each time the signal fires, so a handler assigned after setup still
        // takes effect; an empty handler is skipped.
        QObject::connect(s, row.first, context, [this, s, handler] {
            Guarded([&] {
                if (this->*handler)
                    (this->*handler)(*s);
            });
        });
    }
}

} // namespace norvu
