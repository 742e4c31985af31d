/*
 * Records nicknames from sent NICK lines in a list bounded by kMaxPending, and removes the first
 * one matching, ignoring case, when the server answers.
 */
#include "session/requested_nicks.h"

#include "base/case_folding.h"

namespace norvu {

void RequestedNicks::NoteSent(const QByteArray& line) {
    if (line.size() < 6 || qstrnicmp(line.constData(), "NICK ", 5) != 0)
        return;
    // Only the first word after "NICK " counts, with one leading ':' removed.
    QByteArray nick = line.mid(5).trimmed();
    if (nick.startsWith(':'))
        nick.remove(0, 1);
    const qsizetype blank = nick.indexOf(' ');
    if (blank >= 0)
        nick.truncate(blank);
    if (nick.isEmpty())
        return;
    if (pending_.size() >= kMaxPending)
        pending_.removeFirst();
    pending_.append(nick);
}

bool RequestedNicks::Take(const QByteArray& nick) {
    for (qsizetype i = 0; i < pending_.size(); ++i) {
        if (SameIgnoringCase(pending_.at(i), nick)) {
            pending_.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace norvu
