#pragma once

#include <QString>

#include <netinet/in.h>

namespace norvu {

bool IsDottedIPv4(const QString& text);

// Lookup number (see sock_error.h) for a getaddrinfo() failure.
int LookupErrorFromGai(int gaiError);

// The IPv4 endpoint for Address and Port. A dotted address is taken as it is; a name is
// resolved on the spot (the program resolves names with LookupHost first, so this only
// serves callers that pass "localhost" and the like). Port is a decimal number or a
// service name. An empty address gives the wildcard address when allowed. Throws
// ESockError.
sockaddr_in ResolveEndpoint(const QString& address, const QString& port, bool allowAny);

} // namespace norvu
