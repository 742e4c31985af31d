/*
 * Splits a raw user line into UserLine fields. The line is checked for a ":" start, a prefix with
 * "!" and a command before any field is set, so those failures leave out untouched. For example,
 * ":Bob!Id@Host PRIVMSG #c :hi" gives nick "Bob", address "Id@Host" folded, command "PRIVMSG",
 * target "#c" and rest "hi".
 */
#include "irc/user_line.h"

#include "chat/nick_list.h"

namespace norvu {

bool CutUserLine(const QByteArray& line, UserLine& out) {
    if (!line.startsWith(':'))
        return false;
    const qsizetype prefixEnd = line.indexOf(' ');
    if (prefixEnd < 0)
        return false;
    const QByteArray prefix = line.mid(1, prefixEnd - 1);
    const qsizetype bang = prefix.indexOf('!');
    if (bang < 0)
        return false;
    const qsizetype commandEnd = line.indexOf(' ', prefixEnd + 1);
    if (commandEnd < 0)
        return false;
    out.raw = line;
    out.nick = prefix.left(bang);
    out.lnick = FoldCase(out.nick);
    out.address = FoldCase(prefix.mid(bang + 1));
    out.command = line.mid(prefixEnd + 1, commandEnd - prefixEnd - 1).toUpper();
    const qsizetype targetEnd = line.indexOf(' ', commandEnd + 1);
    if (targetEnd < 0) {
        // Four words at least: "JOIN :#chan" with a one-word target still counts.
        out.target = line.mid(commandEnd + 1);
        if (out.target.startsWith(':'))
            out.target.remove(0, 1);
        out.rest.clear();
        // A target that is empty, or only ":", makes the line fail even though out has already
        // been filled.
        return !out.target.isEmpty();
    }
    out.target = line.mid(commandEnd + 1, targetEnd - commandEnd - 1);
    out.rest = line.mid(targetEnd + 1);
    if (out.rest.startsWith(':'))
        out.rest.remove(0, 1);
    return true;
}

} // namespace norvu
