/*
 * Returns milliseconds since the first call, read from one lazily started steady timer.
 */
#include "base/monotonic_clock.h"

#include <QElapsedTimer>

namespace norvu {

qint64 MonotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace norvu
