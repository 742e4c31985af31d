#pragma once

#include <QByteArray>
#include <QString>

namespace norvu {

// Received protocol text for display: UTF-8 when the bytes are valid UTF-8, else Latin-1,
// so old 8-bit servers and clients still read right.
QString DecodeProtocolText(const QByteArray& bytes);

} // namespace norvu
