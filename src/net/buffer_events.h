#pragma once

#include "net/buffered_socket.h"

#include <functional>

namespace norvu {

// The buffer events and buffer sizes that the binary client and server publish; each
// buffered socket they create is sized and wired from here.
struct TBufferEvents {
    using Handler = std::function<void(TBufferedSocket&)>;
    Handler OnWriteBufferEmpty;
    Handler OnReadBufferEmpty;
    Handler OnWriteBufferFull;
    Handler OnReadBufferFull;
    Handler OnWriteBufferChange;
    Handler OnReadBufferChange;
    Handler OnFileSent;
    Handler OnFileReceived;
    // Applied to sockets created afterwards.
    int ReadBufferSize = TBufferedSocket::kDefaultBufferSize;
    int WriteBufferSize = TBufferedSocket::kDefaultBufferSize;

protected:
    // `context` owns this object; the connections end with it.
    void SetUpBufferedSocket(TBufferedSocket& socket, QObject* context);
};

} // namespace norvu
