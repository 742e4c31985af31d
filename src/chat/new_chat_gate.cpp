/*
 * Limits how many new private chats may open per minute, using a sliding window of admission
 * times. Admit drops times older than the window and admits while fewer than kLimit remain.
 * Otherwise it counts the message and its sender and arms a single-shot timer for when the oldest
 * admission leaves the window. Summarise writes one status line and resets the counts. It is
 * called either by that timer or by the next admission.
 */
#include "chat/new_chat_gate.h"

#include "base/guard.h"
#include "base/monotonic_clock.h"
#include "base/status_history.h"

namespace norvu {

namespace {

constexpr qsizetype kCountedSenders = 10000;

} // namespace

NewChatGate::NewChatGate(StatusHistory& status, QObject* parent)
    : QObject(parent), status_(status), nowMs_(&MonotonicMs) {
    summaryTimer_.setSingleShot(true);
    connect(&summaryTimer_, &QTimer::timeout, this, [this] { Guarded([this] { Summarise(); }); });
}

bool NewChatGate::Admit(const QByteArray& foldedSender) {
    const qint64 now = nowMs_();
    while (!admitted_.empty() && now - admitted_.front() >= kWindowMs)
        admitted_.pop_front();
    if (admitted_.size() < std::size_t(kLimit)) {
        if (refusedMessages_ > 0)
            Summarise(); // the window passed before the timer said so
        admitted_.push_back(now);
        return true;
    }
    ++refusedMessages_;
    if (refusedSenders_.size() < kCountedSenders)
        refusedSenders_.insert(foldedSender);
    if (!summaryTimer_.isActive())
        summaryTimer_.start(int(qMax<qint64>(0, admitted_.front() + kWindowMs - now)));
    return false;
}

void NewChatGate::Summarise() {
    summaryTimer_.stop();
    if (refusedMessages_ == 0)
        return;
    // Once the set has reached the cap it stops growing, so the count is reported as a lower
    // bound.
    const QString senders = refusedSenders_.size() >= kCountedSenders
                                ? QStringLiteral("more than %1").arg(kCountedSenders)
                                : QString::number(refusedSenders_.size());
    status_.AddStatus(QStringLiteral("%1 private messages from %2 new senders were not opened as "
                                     "chats: more than %3 new private chats in a minute.")
                          .arg(refusedMessages_)
                          .arg(senders)
                          .arg(kLimit));
    refusedMessages_ = 0;
    refusedSenders_.clear();
}

} // namespace norvu
