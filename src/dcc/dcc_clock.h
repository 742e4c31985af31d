#pragma once

#include <QtGlobal>
#include <functional>

namespace norvu {

// DCC time-outs and rates run on milliseconds of a clock that a change of the wall clock
// does not move; tests hand in their own.
using DccClock = std::function<qint64()>;
qint64 SteadyMilliseconds();

// Thousands of bytes a second, which is bytes a millisecond; an elapsed time of zero or
// less counts as one millisecond.
quint64 KilobytesPerSecond(quint64 bytes, qint64 elapsedMs);

} // namespace norvu
