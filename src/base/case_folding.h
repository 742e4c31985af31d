#pragma once

#include <QByteArray>

namespace norvu {

// Nicks and channel names are compared with ASCII letters folded to lower case and every
// other byte as it is, so names in any encoding compare the same way everywhere.
QByteArray FoldCase(const QByteArray& text);
bool SameIgnoringCase(const QByteArray& a, const QByteArray& b);
// <0, 0 or >0 comparing the folded bytes.
int FoldedCompare(const QByteArray& a, const QByteArray& b);

} // namespace norvu
