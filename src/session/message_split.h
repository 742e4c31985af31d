#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace norvu {

// Longest host a server shows in the prefix of a relayed line; we cannot know ours, so
// the budget leaves room for the longest one.
inline constexpr int kMaxRelayHostLength = 63;

// Bytes of text that fit after lineHead (for example "PRIVMSG #chan :") and before lineTail
// (for example the closing 0x01 of a CTCP) so that the line other users receive, with the
// ":nick!user@host " the server puts in front, stays within 510 bytes. userName is ours as
// sent in USER; one byte more is kept for a "~" the server may add. At least 1.
int TextBudget(const QByteArray& nick, const QByteArray& userName, const QByteArray& lineHead,
               const QByteArray& lineTail = {});

// The text as UTF-8 in pieces of at most budget bytes that join back to the whole text,
// cut between characters (never inside a UTF-8 sequence or a surrogate pair). A cut goes
// before a run of blanks, at the end of a word where one ends in the second half of the
// piece: servers strip the blanks at the end of a line, and words stay whole. A single
// character longer than the budget is a piece of its own. No pieces for an empty text.
QList<QByteArray> SplitToBudget(const QString& text, int budget);

// A pasted block as its lines: cut at CR LF, LF, CR, U+2028 and U+2029; empty lines dropped.
QStringList SplitPastedLines(const QString& text);

} // namespace norvu
