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

// The changes that take a parameter read from one MODE line: the server's MODES, but never
// fewer than this, since servers echo more than they accept from us (ngircd with MODES=5
// sends "+imnstQRV" in one line).
constexpr int kMinModeParametersPerLine = 64;

// Reads "modes [param ...]" (the rest of a MODE line, trimmed) into the change list,
// replacing what it held. Which letters take a parameter word, with which sign, is the
// server's (ServerTraits::ModeTakesParameter). Letters before any sign count as "+".
// A MODE line is hostile input and each change becomes a line in the chat, so the list is
// bounded: a change whose parameter is missing is dropped, the changes with a parameter
// stop at max(MODES, kMinModeParametersPerLine), each letter without one counts once
// (its first), and characters that are no mode letter are passed over.
void ParseModeChanges(const QByteArray& rest, const ServerTraits& traits,
                      QList<ModeChange>& changes);

} // namespace norvu
