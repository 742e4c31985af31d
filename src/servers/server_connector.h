#pragma once

#include "base/server_address.h"

#include <QString>

namespace norvu {

// What the server list needs from the session to start a connection.
class ServerConnector {
public:
    virtual ~ServerConnector() = default;
    // A server of the tree: the session chooses the port from the list (one or more
    // ports joined by ",", "+" before a TLS port) and looks the host up. Returns the text of the
    // message box to show when it refuses the port list, else the empty text.
    virtual QString ConnectToServer(const QString& label, const QString& host,
                                    const QString& portList) = 0;
    // A recent server: exactly this port.
    virtual void ConnectToRecent(const QString& label, const QString& host, IrcPort port) = 0;
};

} // namespace norvu
