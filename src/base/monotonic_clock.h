#pragma once

#include <QtGlobal>

namespace norvu {

// Milliseconds of a clock that never steps back (counted from its first use): for ages and
// rates, which a wall clock set back or forward would turn negative or huge.
qint64 MonotonicMs();

} // namespace norvu
