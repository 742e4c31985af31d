#pragma once

#include "net/buffer_events.h"
#include "net/client_socket.h"

namespace norvu {

// A client whose connection is a TBufferedSocket (Open(SocketClass::Buffered)), with the
// buffer events and sizes of TBufferEvents.
class TBinaryClient : public TBasicClientSocket, public TBufferEvents {
    Q_OBJECT
public:
    explicit TBinaryClient(QObject* parent = nullptr);

    // The open connection as a buffered socket; null when none or not buffered.
    TBufferedSocket* BufferedSocket() const;

protected:
    std::unique_ptr<TStreamSocket> CreateSocket(SocketClass socketClass) override;
};

} // namespace norvu
