#pragma once

#include <QByteArray>
#include <QList>
#include <deque>

namespace norvu {

// Paces the lines sent to the server so that a burst (pasted text, script objects, a long
// join list) does not get us disconnected for flooding: Burst lines go at once, then one
// line every IntervalMs. Urgent lines (PONG, QUIT) never wait and go ahead of the others.
// Automatic lines (the answers the program gives other users on its own: CTCP replies, the
// away text) go only when nothing else waits, and only a few may wait: otherwise anyone
// sending a stream of CTCP requests would hold up what the user types for as long as they
// like. Pure: the caller passes the time, so tests need no real clock.
class SendQueue {
public:
    explicit SendQueue(int burst = 5, qint64 intervalMs = 2000);

    static constexpr int kAutomaticLimit = 5;
    // Automatic lines leave this much of the burst to the user, so a typed line goes at once.
    static constexpr int kUserReserve = 2;

    void Push(const QByteArray& line, bool urgent, qint64 nowMs);
    // False (and the line dropped) when kAutomaticLimit automatic lines already wait.
    bool PushAutomatic(const QByteArray& line, qint64 nowMs);
    // The lines that may go now, in sending order.
    QList<QByteArray> TakeReady(qint64 nowMs);
    // Milliseconds until the next waiting line may go; -1 when nothing waits.
    qint64 MsUntilNext(qint64 nowMs) const;
    qsizetype Waiting() const {
        return qsizetype(normal_.size() + urgent_.size() + automatic_.size());
    }
    // Drops every waiting line and restores the full burst (a new connection).
    void Clear();

private:
    void Refill(qint64 nowMs);
    bool AutomaticMayGo() const {
        return normal_.empty() && !automatic_.empty() && credit_ > kUserReserve;
    }

    int burst_;
    qint64 intervalMs_;
    int credit_;
    qint64 lastRefillMs_ = 0;
    bool started_ = false;
    std::deque<QByteArray> urgent_;
    std::deque<QByteArray> normal_;
    std::deque<QByteArray> automatic_;
};

} // namespace norvu
