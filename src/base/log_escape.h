#pragma once

#include <QByteArray>

namespace norvu {

// A line as a log file keeps it. The text comes from the network, and a user reads logs
// with `cat` or `less -r`: a control character written as it came (ESC sequences, a bare
// CR that hides what precedes it, a line feed that fakes a line of its own) would reach the
// terminal. Every C0 control character except TAB and the mIRC codes, and DEL, is written
// in caret form ("^[" for ESC, "^M" for CR, "^?" for DEL); the C1 controls as UTF-8
// encodes them (U+0080..U+009F, which some terminals obey) become "<U+009B>". Everything
// else is kept byte for byte.
QByteArray EscapeLogLine(const QByteArray& line);

} // namespace norvu
