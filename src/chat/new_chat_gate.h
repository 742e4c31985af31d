#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>
#include <deque>
#include <functional>

namespace norvu {

class StatusHistory;

// How many private chats others may open: at most kLimit new ones in kWindowMs. Beyond
// that a message from a new sender opens nothing; those messages are counted and, once
// the window has passed, summed up in one status line, so a crowd of strangers costs
// neither windows, log files nor a status line each.
class NewChatGate : public QObject {
    Q_OBJECT
public:
    static constexpr int kLimit = 20;
    static constexpr qint64 kWindowMs = 60 * 1000;

    explicit NewChatGate(StatusHistory& status, QObject* parent = nullptr);

    // Milliseconds of a steady clock; tests pass a fake one.
    void SetClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

    // True when a chat for sender (folded) may open now; false counts the message.
    bool Admit(const QByteArray& foldedSender);
    // The window of a refusal has passed: the summary line (the timer calls it).
    void Summarise();
    bool SummaryPending() const { return refusedMessages_ > 0; }

private:
    StatusHistory& status_;
    std::function<qint64()> nowMs_;
    std::deque<qint64> admitted_; // when the chats of the current window opened
    int refusedMessages_ = 0;
    QSet<QByteArray> refusedSenders_; // at most a few thousand: the count stops growing
    QTimer summaryTimer_;
};

} // namespace norvu
