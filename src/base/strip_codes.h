#pragma once

#include <QByteArray>
#include <QString>

namespace norvu {

// Removes the mIRC text attribute codes: bold (2), underline (31), reverse (22) and plain
// (15) alone; colour (3) together with up to five following digits and commas. For
// topics and channel list rows shown as plain text.
QString StripCodes(const QString& text);
QByteArray StripCodes(const QByteArray& text);
// Text from the network for a status line, which shows one line: codes go, other control
// characters become blanks, blanks run together.
QByteArray StatusLineText(const QByteArray& text);

} // namespace norvu
