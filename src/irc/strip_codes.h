#pragma once

#include <QByteArray>

namespace norvu {

// Removes the text attribute codes: bold (2), underline (31), reverse (22) and plain (15)
// alone, colour (3) with up to five following digits or commas.
QByteArray StripCodes(const QByteArray& text);

} // namespace norvu
