#pragma once

#include <QByteArray>
#include <QList>

namespace norvu {

class ServerTraits;

// One letter of a channel MODE line with its sign and its parameter (possibly empty).
struct ModeChange {
    char letter = 0;
    char sign = '+';
    QByteArray parameter;
    bool operator==(const ModeChange&) const = default;
};

// Reads "modes [param ...]" (the rest of a MODE line, trimmed) into the change list,
// replacing what it held. Which letters take a parameter word, with which sign, is the
// server's (ServerTraits::ModeTakesParameter). Letters before any sign count as "+". A
// letter whose parameter is missing gets an empty one.
void ParseModeChanges(const QByteArray& rest, const ServerTraits& traits,
                      QList<ModeChange>& changes);

} // namespace norvu
