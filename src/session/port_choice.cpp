#include "session/port_choice.h"

namespace norvu {

quint16 ChoosePort(const QString& host, const QList<quint16>& ports, const QString& lastHost,
                   int lastPort) {
    if (host != lastHost)
        return ports.constFirst();
    if (lastPort > kConfirmedPortOffset)
        return quint16(lastPort - kConfirmedPortOffset);
    // Whole entries are compared: port 6667 does not "occur" inside 16667.
    const qsizetype at = ports.indexOf(quint16(lastPort));
    if (lastPort <= 0 || lastPort > 65535 || at < 0 || at == ports.size() - 1)
        return ports.constFirst();
    return ports.at(at + 1);
}

} // namespace norvu
