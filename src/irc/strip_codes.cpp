/*
 * Copies the text without attribute codes; a colour code also swallows up to five digits or commas
 * right after it.
 */
#include "irc/strip_codes.h"

namespace norvu {

QByteArray StripCodes(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 2 || c == 31 || c == 22 || c == 15)
            continue;
        if (c == 3) {
            int taken = 0;
            // The colour code followed by "4,12Hi" leaves "Hi".
            while (taken < 5 && i + 1 < text.size() &&
                   ((text[i + 1] >= '0' && text[i + 1] <= '9') || text[i + 1] == ',')) {
                ++i;
                ++taken;
            }
            continue;
        }
        out.append(c);
    }
    return out;
}

} // namespace norvu
