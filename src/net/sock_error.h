#pragma once

#include "net/stream_socket.h"

namespace norvu {

// Lookup failures carry their own numbers, apart from errno, so that one number names one
// failure in the texts below.
enum LookupError : int {
    kHostNotFound = 11001,
    kTryAgain = 11002,
    kNoRecovery = 11003,
    kNoData = 11004,
};

// The text of a platform error number: the lookup table first, then the system's own
// text for errno values, else "Unknown Error %d".
QString SockErrorText(int code);

// Fills a "%d ... %s" template with the number and its text, in the order they stand.
QString FormatSockError(const char* pattern, int code);
[[noreturn]] void ThrowSockError(const char* pattern, int code);

namespace sockmsg {
inline constexpr const char* kConnecting = "Error %d (%s) connecting";
inline constexpr const char* kCreating = "Error %d (%s) creating new socket";
inline constexpr const char* kBinding = "Error %d (%s) Binding Socket";
inline constexpr const char* kListening = "Error %d (%s) listining";
inline constexpr const char* kReceiving = "Error %d (%s) recieving";
inline constexpr const char* kSending = "Error %d (%s) sending";
inline constexpr const char* kGetSockName = "Error %d (%s) calling getsockname";
inline constexpr const char* kGetPeerName = "Error %d (%s) calling getpeername";
inline constexpr const char* kFindingAddress = "Error %d (%s) finding address for host";
inline constexpr const char* kNoAddress = "No address specified";
inline constexpr const char* kNotOpen = "Socket not open";
inline constexpr const char* kAlreadyOpened = "Socket Already opened";
inline constexpr const char* kNoSocketClass = "No Socket Class Defined";
} // namespace sockmsg

} // namespace norvu
