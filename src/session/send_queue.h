#pragma once

#include <QByteArray>
#include <QList>
#include <array>
#include <cstddef>
#include <deque>
#include <functional>

namespace norvu {

// Who a line is for decides how long it may wait and whether it may be dropped. The table
// of lanes (kLaneRules, and docs/ARCHITECTURE.md) says which lines go in which lane.
enum class SendLane {
    // What the user typed or clicked, and the lines a user action needs: never dropped.
    User,
    // Answers the program gives others on its own (CTCP replies, the away text): they wait
    // behind the user's lines and only a few may wait, so anyone sending a stream of CTCP
    // requests cannot hold up what the user types.
    Automatic,
    // Polling (ISON, the notify radar): last, and the oldest dropped when too many wait.
    Background,
};

// Paces the lines sent to the server so that a burst (pasted text, script objects, a long
// join list) does not get us disconnected for flooding: Burst lines go at once, then one
// line every IntervalMs. PONG and QUIT never wait and go ahead of every lane. Pure: the
// caller passes the time, so tests need no real clock.
class SendQueue {
public:
    struct LaneRule {
        qsizetype bound; // lines that may wait; 0 for no bound
        bool dropOldest; // when full: drop the oldest waiting line, else the new one
    };
    static constexpr std::array<LaneRule, 3> kLaneRules = {{
        {0, false},   // User
        // Room for six two-line DCC offers (two file-server users fetching three files
        // each), still few enough that a stream of CTCP requests cannot pile answers up.
        {12, false},  // Automatic
        {1000, true}, // Background
    }};
    static constexpr qsizetype kAutomaticLimit = kLaneRules[int(SendLane::Automatic)].bound;
    static constexpr qsizetype kBackgroundLimit = kLaneRules[int(SendLane::Background)].bound;
    // The other lanes leave this much of the burst to the user, so a typed line goes at once.
    static constexpr int kUserReserve = 2;

    explicit SendQueue(int burst = 5, qint64 intervalMs = 2000);

    // PONG and QUIT: a late PONG gets us dropped, and QUIT goes just before the socket closes.
    static bool IsUrgent(const QByteArray& line);

    // Makes a line's text again as it leaves (see Push).
    using LineMaker = std::function<QByteArray()>;

    // False when the line was dropped because its lane is full. With remake, the line that
    // goes is remake's at the moment it leaves; `line` stands for it while it waits.
    bool Push(const QByteArray& line, SendLane lane, qint64 nowMs, LineMaker remake = {});
    // The lines that may go now, in sending order.
    QList<QByteArray> TakeReady(qint64 nowMs);
    // Milliseconds until the next waiting line may go; -1 when nothing waits.
    qint64 MsUntilNext(qint64 nowMs) const;
    qsizetype Waiting() const;
    qsizetype Waiting(SendLane lane) const { return qsizetype(Lane(lane).size()); }
    // Drops every waiting line and restores the full burst (a new connection).
    void Clear();

private:
    struct QueuedLine {
        QByteArray line;
        LineMaker remake;
    };
    using LaneLines = std::deque<QueuedLine>;

    void Refill(qint64 nowMs);
    LaneLines& Lane(SendLane lane) { return lanes_[std::size_t(lane)]; }
    const LaneLines& Lane(SendLane lane) const { return lanes_[std::size_t(lane)]; }
    // The first lane whose line may go with the credit left, or nullptr.
    LaneLines* NextReady();
    bool AnyReady() const;

    int burst_;
    qint64 intervalMs_;
    int credit_;
    qint64 lastRefillMs_ = 0;
    bool started_ = false;
    std::deque<QByteArray> urgent_;
    std::array<LaneLines, 3> lanes_;
};

} // namespace norvu
