/*
 * Splits the rest of a MODE line into its mode word and parameter words, and turns each letter
 * into a ModeChange, taking parameter words in order for the letters the server's traits say need
 * one.
 */
#include "handlers/mode_changes.h"

#include "session/server_traits.h"

#include <algorithm>
#include <bitset>

namespace norvu {

namespace {

bool IsModeLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

void ParseModeChanges(const QByteArray& rest, const ServerTraits& traits,
                      QList<ModeChange>& changes) {
    changes.clear();
    QList<QByteArray> words = rest.split(' ');
    words.removeAll(QByteArray());
    if (words.isEmpty())
        return;
    const QByteArray& modeWord = words.first();
    const int maxWithParameter = std::max(traits.ModesPerLine(), kMinModeParametersPerLine);
    int withParameter = 0;
    // Indexed by the character: IsModeLetter has already limited it to ASCII letters, so it fits
    // within 128.
    std::bitset<128> seenWithout;
    // Parameters begin after the mode word: for "+ov ann bob", where both letters take one, o gets
    // ann and v gets bob.
    qsizetype nextParameter = 1;
    char sign = '+';
    for (char c : modeWord) {
        if (c == '+' || c == '-') {
            sign = c;
            continue;
        }
        if (!IsModeLetter(c))
            continue;
        if (!traits.ModeTakesParameter(c, sign)) {
            if (!seenWithout.test(size_t(c))) {
                seenWithout.set(size_t(c));
                changes.append({c, sign, {}});
            }
            continue;
        }
        // Without its parameter the change says nothing; the parameters are used up, so
        // no later change can have one either.
        if (nextParameter >= words.size() || withParameter >= maxWithParameter)
            continue;
        ++withParameter;
        changes.append({c, sign, words.at(nextParameter++)});
    }
}

} // namespace norvu
