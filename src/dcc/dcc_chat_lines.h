#pragma once

#include <QByteArray>

namespace norvu {

// How a line from the partner of a DCC chat named name is shown: "<name> text",
// "*name text" for an ACTION, "*name Plays file" for a SOUND request (soundFile is then
// set to the file asked for, still unchecked).
QByteArray FormatDccChatLine(const QByteArray& name, const QByteArray& line,
                             QByteArray* soundFile = nullptr);

} // namespace norvu
