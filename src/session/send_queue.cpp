#include "session/send_queue.h"

namespace norvu {

SendQueue::SendQueue(int burst, qint64 intervalMs)
    : burst_(burst), intervalMs_(intervalMs), credit_(burst) {}

void SendQueue::Refill(qint64 nowMs) {
    if (!started_ || credit_ >= burst_) {
        started_ = true;
        credit_ = burst_;
        lastRefillMs_ = nowMs;
        return;
    }
    const qint64 gained = (nowMs - lastRefillMs_) / intervalMs_;
    if (gained <= 0)
        return;
    credit_ = int(qMin<qint64>(burst_, credit_ + gained));
    lastRefillMs_ = credit_ >= burst_ ? nowMs : lastRefillMs_ + gained * intervalMs_;
}

void SendQueue::Push(const QByteArray& line, bool urgent, qint64 nowMs) {
    Refill(nowMs);
    (urgent ? urgent_ : normal_).push_back(line);
}

bool SendQueue::PushAutomatic(const QByteArray& line, qint64 nowMs) {
    Refill(nowMs);
    if (automatic_.size() >= size_t(kAutomaticLimit))
        return false;
    automatic_.push_back(line);
    return true;
}

QList<QByteArray> SendQueue::TakeReady(qint64 nowMs) {
    Refill(nowMs);
    QList<QByteArray> out;
    while (!urgent_.empty()) {
        out.append(std::move(urgent_.front()));
        urgent_.pop_front();
        if (credit_ > 0)
            --credit_; // urgent lines count against the pace but never wait for it
    }
    while (!normal_.empty() && credit_ > 0) {
        out.append(std::move(normal_.front()));
        normal_.pop_front();
        --credit_;
    }
    while (AutomaticMayGo()) {
        out.append(std::move(automatic_.front()));
        automatic_.pop_front();
        --credit_;
    }
    return out;
}

qint64 SendQueue::MsUntilNext(qint64 nowMs) const {
    if (!urgent_.empty())
        return 0;
    if (normal_.empty() && automatic_.empty())
        return -1;
    if ((!normal_.empty() && credit_ > 0) || AutomaticMayGo())
        return 0;
    return qMax<qint64>(0, lastRefillMs_ + intervalMs_ - nowMs);
}

void SendQueue::Clear() {
    urgent_.clear();
    normal_.clear();
    automatic_.clear();
    started_ = false; // the next connection starts with a full burst
}

} // namespace norvu
