/*
 * Cuts a raw server line into a UserLine and counts its fields, so the dispatch table can drop
 * lines too short for their command. CutUserLine resets the output first and fills nick, address,
 * command, target and rest in that order. CountWords adds the words of the rest to the count.
 * TargetMark uses the channel found under the server's traits to tell a message to part of a
 * channel.
 */
#include "handlers/user_line.h"

#include "base/case_folding.h"
#include "chat/nick_list.h"
#include "session/server_traits.h"

namespace norvu {

namespace {

// Counts runs of bytes other than ' ', so "a  b" gives 2 and an empty or all-blank text gives 0.
int CountWords(const QByteArray& text) {
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool blank = c == ' ';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

} // namespace

QByteArray TargetMark(const UserLine& line) {
    // The channel is the target without its leading marks, so a longer target ("@#chan" against
    // "#chan") means a message to part of the channel.
    if (line.channel.isEmpty() || line.target.size() == line.channel.size())
        return {};
    return "[" + line.target + "] ";
}

bool CutUserLine(const QByteArray& line, const ServerTraits& traits, UserLine& out) {
    out = UserLine();
    if (!line.startsWith(':'))
        return false;
    qsizetype prefixEnd = line.indexOf(' ');
    // A prefix with no blank after it runs to the end, and the check on pos below then rejects the
    // line.
    if (prefixEnd < 0)
        prefixEnd = line.size();
    const qsizetype bang = line.indexOf('!');
    // A "!" found after the first blank belongs to a later field, not to a nick prefix.
    if (bang < 0 || bang > prefixEnd)
        return false;
    out.raw = line;
    out.nick = line.mid(1, bang - 1);
    out.lnick = FoldCase(out.nick);
    out.address = FoldCase(line.mid(bang + 1, prefixEnd - bang - 1));
    out.fields = 2;

    qsizetype pos = prefixEnd + 1;
    if (pos >= line.size())
        return false;
    qsizetype blank = line.indexOf(' ', pos);
    out.command = (blank < 0 ? line.mid(pos) : line.mid(pos, blank - pos)).toUpper();
    if (out.command.isEmpty())
        return false;
    out.fields = 3;
    if (blank < 0)
        return true;

    pos = blank + 1;
    blank = line.indexOf(' ', pos);
    // For ":a!b@c NICK :new" nothing follows the target, so it is "new" and hasRest stays false.
    if (blank < 0) {
        out.target = line.mid(pos);
        if (out.target.startsWith(':'))
            out.target.remove(0, 1);
    } else {
        out.target = line.mid(pos, blank - pos);
        out.rest = line.mid(blank + 1);
        if (out.rest.startsWith(':'))
            out.rest.remove(0, 1);
        out.hasRest = true;
    }
    if (!out.target.isEmpty())
        ++out.fields;
    out.channel = traits.ChannelOfTarget(out.target);
    // For ":a!b@c PRIVMSG #x :hi there" this gives 2 + command + target + 2 words = 6.
    out.fields += CountWords(out.rest);
    return true;
}

} // namespace norvu
