/*
 * Matches IRC user addresses against masks of the form nick!user@host. The nick and user parts
 * match only when the mask part is "*" or equal ignoring case. The host part is globbed with * and
 * ? when it holds a dot, and otherwise compared with the host's first label. AddressListMatches
 * tries each comma-ended mask in a list in turn.
 */
#include "automation/address_masks.h"

#include "base/case_folding.h"

namespace norvu {

namespace {

// Folds only ASCII A-Z; every other byte compares exactly.
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool StarOrSame(const QByteArray& mask, const QByteArray& value) {
    return mask == "*" || SameIgnoringCase(mask, value);
}

bool HostMatches(const QByteArray& maskHost, const QByteArray& host) {
    if (maskHost.contains('.'))
        return IrcGlobMatches(maskHost, host);
    // A dotless mask host like "box" matches host "box.example.org", since only the text before
    // the first dot is compared; a host with no dot is compared whole.
    const qsizetype dot = host.indexOf('.');
    return StarOrSame(maskHost, dot < 0 ? host : host.left(dot));
}

bool MaskMatches(const QByteArray& mask, const QByteArray& nick, const QByteArray& user,
                 const QByteArray& host) {
    const qsizetype bang = mask.indexOf('!');
    // The '@' is searched for after the '!', so an '@' inside the nick part is not taken.
    const qsizetype at = mask.indexOf('@', bang + 1);
    if (bang < 0 || at < 0)
        return false;
    return StarOrSame(mask.left(bang), nick) &&
           StarOrSame(mask.mid(bang + 1, at - bang - 1), user) &&
           HostMatches(mask.mid(at + 1), host);
}

} // namespace

bool IrcGlobMatches(const QByteArray& pattern, const QByteArray& text) {
    // The classic greedy match with one backtrack point: linear in practice, and never
    // worse than pattern times text, whatever a hostile host holds.
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // Backtrack: the last star takes one more text byte. Tracing "a*c" on "abc": the star
            // first takes nothing, 'c' fails on 'b', the star takes 'b', then 'c' matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the text.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool AddressListMatches(const QByteArray& addressList, const QByteArray& nick,
                        const QByteArray& address) {
    // With no '@', at is -1: user is empty and the whole address becomes the host.
    const qsizetype at = address.indexOf('@');
    const QByteArray user = at < 0 ? QByteArray() : address.left(at);
    const QByteArray host = address.mid(at + 1);
    // Text after the last comma is no mask.
    qsizetype start = 0;
    // An empty list, or one with no comma, matches nothing.
    for (qsizetype comma = addressList.indexOf(','); comma >= 0;
         start = comma + 1, comma = addressList.indexOf(',', start))
        if (MaskMatches(addressList.mid(start, comma - start), nick, user, host))
            return true;
    return false;
}

} // namespace norvu
