#pragma once

#include <QLoggingCategory>
#include <QtGlobal>

namespace norvu {

// Lets through at most a fixed number of messages per second; the ones beyond are counted
// and the next message let through reports how many were left out.
class LogLimiter {
public:
    explicit LogLimiter(int perSecond) : perSecond_(perSecond) {}

    // True when a message at nowMs may be written; suppressed is then the number left out
    // since the last one written (0 mostly).
    bool Admit(qint64 nowMs, int& suppressed);

private:
    int perSecond_;
    qint64 windowStart_ = 0;
    bool started_ = false;
    int inWindow_ = 0;
    int dropped_ = 0;
};

inline constexpr int kNetworkLogPerSecond = 20;

// Whether a message of this type, caused by network input, may go to the category: false
// when the category is off, or when it already wrote kNetworkLogPerSecond such messages in
// the current second, so that a peer flooding us with bad lines cannot flood the log. When
// messages were left out before, writes a note saying how many.
bool AdmitNetworkLog(const QLoggingCategory& category, QtMsgType type);

} // namespace norvu
