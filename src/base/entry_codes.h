#pragma once

#include <QChar>
#include <QString>
#include <Qt>

namespace norvu {

// The entry boxes cannot show control characters, so the code keys insert the placeholders
// U+0081..U+0085; this turns them into bold, underline, reverse, colour and plain.
QString EscapeEntryCodes(const QString& text);

// The placeholder a key inserts in an entry box: Ctrl+B bold, Ctrl+U underline, Ctrl+R
// reverse, Ctrl+K colour, Ctrl+O plain. Null for every other key.
QChar EntryCodeForKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace norvu
