#pragma once

#include "base/server_address.h"

#include <QList>
#include <QString>
#include <optional>

namespace norvu {

// The port of an attempt at a server, and whether login on it completed: a confirmed port
// is used again for the next connection to the same host.
struct PortChoice {
    IrcPort port;
    bool confirmed = false;
};

// The port for the next attempt at host, given the previous attempt's host and port.
// Attempts at the same host that do not log in walk through the list and wrap round; a
// confirmed port still in the list is kept. A port is its number and its kind: "6697" and "+6697"
// differ.
IrcPort ChoosePort(const QString& host, const QList<IrcPort>& ports, const QString& lastHost,
                   PortChoice last);

} // namespace norvu
