#pragma once

#include <QString>

namespace norvu {

// The entry boxes cannot show control characters, so the code keys insert the placeholders
// U+0081..U+0085; this turns them into bold, underline, reverse, colour and plain.
QString EscapeEntryCodes(const QString& text);

} // namespace norvu
