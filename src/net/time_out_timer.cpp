/*
 * Keeps one process-wide list of keyed callbacks and a lazily made one-second QTimer that calls
 * each of them once per tick. Join replaces any entry under the same key and starts the timer.
 * Leave removes the entry and stops the timer once the list is empty.
 */
#include "net/time_out_timer.h"

#include "base/guard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace norvu {

namespace {
constexpr int kTickMs = 1000;
}

TimeOutTimer& TimeOutTimer::Instance() {
    static TimeOutTimer instance;
    return instance;
}

void TimeOutTimer::Join(const void* waiter, std::function<void()> tick) {
    // Leaving first keeps one entry per key; a waiter that joins again moves to the end of the
    // list.
    Leave(waiter);
    waiters_.push_back({waiter, std::move(tick)});
    if (!timer_) {
        // Owned by the application so that it goes away with it.
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setInterval(kTickMs);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Guarded([this] { Tick(); }); });
        // If the application deletes the timer, the pointer is cleared so that the next Join makes
        // a new one.
        QObject::connect(timer_, &QObject::destroyed, [this] { timer_ = nullptr; });
    }
    if (!timer_->isActive())
        timer_->start();
}

void TimeOutTimer::Leave(const void* waiter) {
    std::erase_if(waiters_, [waiter](const Waiter& w) { return w.key == waiter; });
    if (waiters_.empty() && timer_)
        timer_->stop();
}

bool TimeOutTimer::IsWaiting(const void* waiter) const {
    return std::any_of(waiters_.begin(), waiters_.end(),
                       [waiter](const Waiter& w) { return w.key == waiter; });
}

bool TimeOutTimer::IsRunning() const {
    return timer_ && timer_->isActive();
}

void TimeOutTimer::Tick() {
    // A waiter's handler may close or free other waiters: tick a snapshot, and only those
    // still listed.
    std::vector<const void*> keys;
    for (const Waiter& w : waiters_)
        keys.push_back(w.key);
    for (const void* key : keys) {
        auto it = std::find_if(waiters_.begin(), waiters_.end(),
                               [key](const Waiter& w) { return w.key == key; });
        if (it == waiters_.end())
            continue;
        // The callback is copied because it may Leave itself, which would destroy the stored
        // function while it runs.
        const std::function<void()> tick = it->tick;
        Guarded(tick);
    }
    if (waiters_.empty() && timer_)
        timer_->stop();
}

} // namespace norvu
