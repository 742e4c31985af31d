/*
 * Reads the steady clock in milliseconds and divides bytes by elapsed milliseconds to give
 * transfer rates.
 */
#include "dcc/dcc_clock.h"

#include <chrono>

namespace norvu {

qint64 SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

quint64 KilobytesPerSecond(quint64 bytes, qint64 elapsedMs) {
    return bytes / quint64(elapsedMs > 0 ? elapsedMs : 1);
}

} // namespace norvu
