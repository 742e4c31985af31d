#pragma once

#include <QByteArray>
#include <QList>

namespace norvu {

// One letter of a channel MODE line with its sign and its parameter (possibly empty).
struct ModeChange {
    char letter = 0;
    char sign = '+';
    QByteArray parameter;
    bool operator==(const ModeChange&) const = default;
};

// True when the letter takes a parameter word with that sign. Ranks (o, v, h, q, a), list
// masks (b, e, I) and the key take one either way; the limit only when it is set: servers
// send "-l" alone, so "-l+o x" removes the limit and gives x ops.
bool ModeTakesParameter(char letter, char sign);

// Reads "modes [param ...]" (the rest of a MODE line, trimmed) into the change list,
// replacing what it held. Letters before any sign count as "+". A letter whose parameter
// is missing gets an empty one.
void ParseModeChanges(const QByteArray& rest, QList<ModeChange>& changes);

} // namespace norvu
