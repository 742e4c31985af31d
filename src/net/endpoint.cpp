/*
 * Turns address and port text into an IPv4 sockaddr_in for the client and the server. A port is a
 * number or a TCP service name; a host is dotted IPv4 or is looked up through getaddrinfo limited
 * to IPv4, with lookup failures mapped to the component's codes.
 */
#include "net/endpoint.h"

#include "net/sock_error.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>

namespace norvu {

bool IsDottedIPv4(const QString& text) {
    in_addr addr{};
    return ::inet_pton(AF_INET, text.toLatin1().constData(), &addr) == 1;
}

// EAI_SYSTEM passes errno through; EAI_NODATA exists on some systems only, and unknown codes
// become kHostNotFound.
int LookupErrorFromGai(int gaiError) {
    switch (gaiError) {
    case EAI_AGAIN:
        return kTryAgain;
    case EAI_FAIL:
        return kNoRecovery;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return kNoData;
#endif
    case EAI_ADDRFAMILY:
        return kNoData;
    case EAI_SYSTEM:
        return errno;
    default:
        return kHostNotFound;
    }
}

namespace {

// A number up to 65535 is used as given ("0" lets the system choose), converted to network order;
// anything else must name a TCP service, or a connecting error with EINVAL is thrown.
in_port_t ParsePort(const QString& port) {
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok);
    if (ok && number <= 65535)
        return htons(static_cast<uint16_t>(number));
    if (const servent* service = ::getservbyname(port.trimmed().toLatin1().constData(), "tcp"))
        return static_cast<in_port_t>(service->s_port);
    ThrowSockError(sockmsg::kConnecting, EINVAL);
}

in_addr ResolveHost(const QString& address) {
    in_addr result{};
    const QByteArray name = address.trimmed().toLatin1();
    if (::inet_pton(AF_INET, name.constData(), &result) == 1)
        return result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (status != 0 || !found)
        ThrowSockError(sockmsg::kFindingAddress,
                       status != 0 ? LookupErrorFromGai(status) : kNoData);
    // Only the first IPv4 result is used.
    result = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return result;
}

} // namespace

// An empty address is refused unless allowAny is set, in which case it means INADDR_ANY; the port
// is parsed before the host.
sockaddr_in ResolveEndpoint(const QString& address, const QString& port, bool allowAny) {
    if (address.trimmed().isEmpty() && !allowAny)
        throw ESockError(sockmsg::kNoAddress);
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = ParsePort(port);
    if (address.trimmed().isEmpty())
        endpoint.sin_addr.s_addr = htonl(INADDR_ANY);
    else
        endpoint.sin_addr = ResolveHost(address);
    return endpoint;
}

} // namespace norvu
