#pragma once

#include <functional>
#include <vector>

class QTimer;

namespace norvu {

// The one process-wide one-second timer that counts down connection time-outs. It runs
// only while at least one waiter is listed; every tick calls each waiter once.
class TimeOutTimer {
public:
    static TimeOutTimer& Instance();

    void Join(const void* waiter, std::function<void()> tick);
    void Leave(const void* waiter);
    bool IsWaiting(const void* waiter) const;
    int WaitingCount() const { return static_cast<int>(waiters_.size()); }
    bool IsRunning() const;
    // One tick: what the timer does each second (public so the countdown can be driven).
    void Tick();

private:
    struct Waiter {
        const void* key;
        std::function<void()> tick;
    };
    std::vector<Waiter> waiters_;
    QTimer* timer_ = nullptr;
};

} // namespace norvu
