#include "session/port_choice.h"

namespace norvu {

IrcPort ChoosePort(const QString& host, const QList<IrcPort>& ports, const QString& lastHost,
                   PortChoice last) {
    if (host != lastHost)
        return ports.constFirst();
    // Whole entries are compared: port 6667 does not "occur" inside 16667.
    const qsizetype at = ports.indexOf(last.port);
    // A confirmed port is kept only while it is one of the ports asked for: a user who types
    // another port for the same host (say its TLS port) must get that port.
    if (last.confirmed && at >= 0)
        return last.port;
    if (last.port.number == 0 || at < 0 || at == ports.size() - 1)
        return ports.constFirst();
    return ports.at(at + 1);
}

} // namespace norvu
