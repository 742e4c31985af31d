/*
 * Turns each placeholder in a copy of the text into its control code and leaves every other
 * character as it is.
 */
#include "irc/entry_codes.h"

#include <array>

namespace norvu {

QString EscapeEntryCodes(const QString& text) {
    static constexpr std::array<char16_t, 5> codes = {0x02, 0x1F, 0x16, 0x03, 0x0F};
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // U+0081 picks the first code and U+0085 picks the fifth, in the header's order.
        if (u >= 0x81 && u <= 0x85)
            c = QChar(codes[u - 0x81]);
    }
    return out;
}

} // namespace norvu
