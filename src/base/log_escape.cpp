/*
 * Rewrites one log line so control bytes show as text. A first pass hands back the line untouched
 * when nothing needs escaping; otherwise a second pass copies it, replacing C0 controls, DEL and
 * UTF-8 encoded C1 controls.
 */
#include "base/log_escape.h"

#include "base/irc_chars.h"

namespace norvu {

namespace {

bool KeptAsIs(unsigned char c) {
    return c == '\t' || IsMircCode(c);
}

// Matches the two-byte UTF-8 form of U+0080..U+009F: lead byte 0xC2, then a continuation byte from
// 0x80 to 0x9F.
bool IsEncodedC1(const QByteArray& line, qsizetype i) {
    return static_cast<unsigned char>(line[i]) == 0xC2 && i + 1 < line.size() &&
           static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(line[i + 1]) <= 0x9F;
}

} // namespace

QByteArray EscapeLogLine(const QByteArray& line) {
    qsizetype i = 0;
    // Most lines hold nothing to escape: hand them back unchanged.
    for (; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (((c < 0x20 || c == 0x7F) && !KeptAsIs(c)) || IsEncodedC1(line, i))
            break;
    }
    if (i == line.size())
        return line;
    QByteArray out = line.first(i);
    out.reserve(line.size() + 16);
    for (; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == 0x7F) {
            out += "^?";
        } else if (c < 0x20 && !KeptAsIs(c)) {
            out += '^';
            // Caret form adds 0x40 to the byte, so ESC (0x1B) becomes "^[" and CR (0x0D) becomes
            // "^M".
            out += char(c + 0x40);
        } else if (IsEncodedC1(line, i)) {
            static const char hex[] = "0123456789ABCDEF";
            // Steps past the lead byte; the continuation byte equals the code point, so 0xC2 0x9B
            // becomes "<U+009B>".
            const auto code = static_cast<unsigned char>(line[++i]);
            out += "<U+00";
            out += hex[code >> 4];
            out += hex[code & 0xF];
            out += '>';
        } else {
            out += char(c);
        }
    }
    return out;
}

} // namespace norvu
