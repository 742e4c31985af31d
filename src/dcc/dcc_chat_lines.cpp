/*
 * Formats a line received from a DCC chat partner. It strips the marker word irssi puts before a
 * CTCP, then turns a delimited CTCP into a SOUND, an ACTION or a bracketed line; any other line
 * becomes "<name> text".
 */
#include "dcc/dcc_chat_lines.h"

#include "base/irc_chars.h"

namespace norvu {

QByteArray FormatDccChatLine(const QByteArray& name, const QByteArray& rawLine,
                             QByteArray* soundFile) {
    // irssi marks the CTCPs it sends in a DCC chat with a word before the delimiter.
    QByteArray line = rawLine;
    for (const char* mark : {"CTCP_MESSAGE \1", "CTCP_REPLY \1"})
        if (line.startsWith(mark)) {
            // The cut keeps the delimiter: "CTCP_REPLY \1" is 12 bytes, so mid(11) starts at the
            // \1.
            line = line.mid(qsizetype(qstrlen(mark)) - 1);
            break;
        }
    if (line.size() >= 2 && line.front() == kCtcpDelimiter && line.back() == kCtcpDelimiter) {
        const QByteArray inner = line.mid(1, line.size() - 2);
        const QByteArray firstWord = inner.left(inner.indexOf(' ')).toLower();
        if (firstWord == "sound") {
            // Skips "sound " (five letters and the space): "SOUND ding.wav" gives "ding.wav"; a
            // bare "SOUND" gives an empty rest.
            const QByteArray rest = inner.mid(6);
            if (soundFile)
                *soundFile = rest.trimmed();
            return "*" + name + " Plays " + rest;
        }
        if (inner.left(6).toLower() == "action")
            return "*" + name + " " + inner.mid(7);
        return "<" + name + "> " + inner;
    }
    return "<" + name + "> " + line;
}

} // namespace norvu
