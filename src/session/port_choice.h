#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace norvu {

// Added to ServerPort once login on that port completed: the port is confirmed and the next
// connection to the same host uses it again.
inline constexpr int kConfirmedPortOffset = 1000000;

// The port for the next attempt at host, given the previous attempt's host and port
// (port + kConfirmedPortOffset when that attempt logged in). Attempts at the same host that
// do not log in walk through the list and wrap round; a confirmed port is kept.
quint16 ChoosePort(const QString& host, const QList<quint16>& ports, const QString& lastHost,
                   int lastPort);

} // namespace norvu
