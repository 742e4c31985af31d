/*
 * Throttles network-caused log messages with a one-second window per category. AdmitNetworkLog
 * checks that the category is enabled, then finds or creates its LogLimiter under one shared lock.
 * When messages were dropped before, it first writes their count to the same category at the same
 * level.
 */
#include "base/log_limiter.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

namespace norvu {

bool LogLimiter::Admit(qint64 nowMs, int& suppressed) {
    suppressed = 0;
    // A new window opens on the first call, once a second has passed since the window opened, or
    // when the clock reads earlier than the window start.
    if (!started_ || nowMs - windowStart_ >= 1000 || nowMs < windowStart_) {
        started_ = true;
        windowStart_ = nowMs;
        inWindow_ = 0;
    }
    // With perSecond 20, the 21st call in one window is refused and counted.
    if (inWindow_ >= perSecond_) {
        ++dropped_;
        return false;
    }
    ++inWindow_;
    // The dropped count goes to the first admitted message and is then reset.
    suppressed = dropped_;
    dropped_ = 0;
    return true;
}

namespace {

QDebug Stream(const QLoggingCategory& category, QtMsgType type) {
    const QMessageLogger logger;
    switch (type) {
    case QtInfoMsg:
        return logger.info(category);
    case QtWarningMsg:
        return logger.warning(category);
    case QtCriticalMsg:
    case QtFatalMsg:
        // Fatal is written at critical level, so the note cannot abort the program.
        return logger.critical(category);
    case QtDebugMsg:
        break;
    }
    return logger.debug(category);
}

} // namespace

bool AdmitNetworkLog(const QLoggingCategory& category, QtMsgType type) {
    if (!category.isEnabled(type))
        return false;
    // Host lookups finish on another thread; whatever logs there shares the limiters.
    static QMutex mutex;
    static QHash<const QLoggingCategory*, LogLimiter> limiters;
    static QElapsedTimer clock;
    int suppressed = 0;
    {
        const QMutexLocker lock(&mutex);
        if (!clock.isValid())
            clock.start();
        auto limiter = limiters.find(&category);
        if (limiter == limiters.end())
            limiter = limiters.insert(&category, LogLimiter(kNetworkLogPerSecond));
        // Limiters are keyed by the category's address, so each category has its own budget.
        if (!limiter->Admit(clock.elapsed(), suppressed))
            return false;
    }
    if (suppressed > 0)
        Stream(category, type).noquote() << "suppressed" << suppressed << "messages (more than"
                                         << kNetworkLogPerSecond << "a second)";
    return true;
}

} // namespace norvu
