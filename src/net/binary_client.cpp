/*
 * Creates a buffered socket, set up with this client's buffer events, when the buffered class is
 * asked for; every other class goes to the base client.
 */
#include "net/binary_client.h"

namespace norvu {

TBinaryClient::TBinaryClient(QObject* parent) : TBasicClientSocket(parent) {}

TBufferedSocket* TBinaryClient::BufferedSocket() const {
    return qobject_cast<TBufferedSocket*>(Socket());
}

std::unique_ptr<TStreamSocket> TBinaryClient::CreateSocket(SocketClass socketClass) {
    if (socketClass != SocketClass::Buffered)
        return TBasicClientSocket::CreateSocket(socketClass);
    auto socket = std::make_unique<TBufferedSocket>();
    SetUpBufferedSocket(*socket, this);
    return socket;
}

} // namespace norvu
