/*
 * Paces outgoing lines with a credit counter: Refill adds one credit per elapsed interval up to
 * burst_, and Push puts each line in the urgent list or its lane. TakeReady releases urgent lines
 * at once and lane lines while AnyReady allows, in User, Automatic, Background order. MsUntilNext
 * tells the caller when to call TakeReady again.
 */
#include "session/send_queue.h"

namespace norvu {

SendQueue::SendQueue(int burst, qint64 intervalMs)
    : burst_(burst), intervalMs_(intervalMs), credit_(burst) {}

bool SendQueue::IsUrgent(const QByteArray& line) {
    const qsizetype blank = line.indexOf(' ');
    const QByteArray command = (blank < 0 ? line : line.left(blank)).toUpper();
    return command == "PONG" || command == "QUIT";
}

void SendQueue::Refill(qint64 nowMs) {
    // On the first call, and whenever credit is full, the interval clock restarts at now.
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
    // Advancing by whole intervals keeps the remainder: burst 5, interval 2000, credit 2 from 0 ms
    // and now 4500 give credit 4 and lastRefillMs_ 4000.
    lastRefillMs_ = credit_ >= burst_ ? nowMs : lastRefillMs_ + gained * intervalMs_;
}

bool SendQueue::Push(const QByteArray& line, SendLane lane, qint64 nowMs, LineMaker remake) {
    Refill(nowMs);
    if (IsUrgent(line)) {
        urgent_.push_back(line);
        return true;
    }
    const LaneRule& rule = kLaneRules[std::size_t(lane)];
    LaneLines& waiting = Lane(lane);
    // A full Automatic lane refuses the new line; a full Background lane drops its oldest.
    if (rule.bound != 0 && qsizetype(waiting.size()) >= rule.bound) {
        if (!rule.dropOldest)
            return false;
        waiting.pop_front();
    }
    waiting.push_back(QueuedLine{line, std::move(remake)});
    return true;
}

bool SendQueue::AnyReady() const {
    const auto& user = Lane(SendLane::User);
    if (!user.empty())
        return credit_ > 0;
    // The other lanes go only when the user has nothing waiting, and never use the
    // user's reserve of the burst.
    if (credit_ <= kUserReserve)
        return false;
    return !Lane(SendLane::Automatic).empty() || !Lane(SendLane::Background).empty();
}

SendQueue::LaneLines* SendQueue::NextReady() {
    if (!AnyReady())
        return nullptr;
    for (auto& lane : lanes_)
        if (!lane.empty())
            return &lane;
    return nullptr;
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
    while (LaneLines* lane = NextReady()) {
        QueuedLine& next = lane->front();
        // remake runs here, as the line leaves, not when it was pushed.
        out.append(next.remake ? next.remake() : std::move(next.line));
        lane->pop_front();
        --credit_;
    }
    return out;
}

qint64 SendQueue::MsUntilNext(qint64 nowMs) const {
    if (!urgent_.empty() || AnyReady())
        return 0;
    if (Waiting() == 0)
        return -1;
    // Only the time to the next refill; a line held back by the reserve may need several refills.
    return qMax<qint64>(0, lastRefillMs_ + intervalMs_ - nowMs);
}

qsizetype SendQueue::Waiting() const {
    qsizetype count = qsizetype(urgent_.size());
    for (const auto& lane : lanes_)
        count += qsizetype(lane.size());
    return count;
}

void SendQueue::Clear() {
    urgent_.clear();
    for (auto& lane : lanes_)
        lane.clear();
    started_ = false; // the next connection starts with a full burst
}

} // namespace norvu
