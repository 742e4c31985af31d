/*
 * Picks and binds listening ports for DCC offers, keeping a set of the ports our own listeners
 * hold.
 */
#include "dcc/dcc_ports.h"

#include <QHostAddress>
#include <QTcpServer>

namespace norvu {

quint16 DccPorts::Choose() const {
    quint16 port = kFirstDccPort;
    while (held_.contains(port))
        ++port;
    return port;
}

std::optional<quint16> DccPorts::Listen(QTcpServer& server, QString* error) {
    quint16 port = Choose();
    // Stops after kBindAttempts failed binds, or when the port wraps past 65535 to 0.
    for (int attempt = 0; attempt < kBindAttempts && port != 0; ++attempt) {
        if (server.listen(QHostAddress::AnyIPv4, port)) {
            held_.insert(port);
            return port;
        }
        if (error)
            *error = server.errorString();
        // Moves at least one past the port that failed, then past any port our own listeners hold.
        do
            ++port;
        while (port != 0 && held_.contains(port));
    }
    return std::nullopt;
}

} // namespace norvu
