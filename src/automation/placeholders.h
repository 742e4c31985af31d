#pragma once

#include <QByteArray>

namespace norvu {

// A script template with "<nick>", "<yournick>" and "<channel>" replaced in one pass from
// left to right: what is put in is never looked at again, so a channel named "#<channel>"
// or a nick "<nick>" is inserted as it is.
QByteArray ReplacePlaceholders(const QByteArray& text, const QByteArray& nick,
                               const QByteArray& yourNick, const QByteArray& channel);

} // namespace norvu
