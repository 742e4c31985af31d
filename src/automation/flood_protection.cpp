#include "automation/flood_protection.h"

#include "automation/ignore_list.h"
#include "base/case_folding.h"
#include "base/monotonic_clock.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"

namespace norvu {

FloodProtection::FloodProtection(IgnoreList& ignore, StatusHistory& status, ProgramEvents& events,
                                 Hooks hooks)
    : ignore_(ignore), status_(status), events_(events), hooks_(std::move(hooks)) {}

bool FloodProtection::FloodProtectionOn() const {
    return hooks_.enabled && hooks_.enabled();
}

qint64 FloodProtection::Now() const {
    return hooks_.nowMs ? hooks_.nowMs() : MonotonicMs();
}

// Whole seconds, truncated; a record from the future (the clock went back) counts as
// expired rather than as young.
qint64 FloodProtection::AgeSeconds(qint64 nowMs, qint64 startedMs) {
    const qint64 age = nowMs - startedMs;
    return age < 0 ? kWindowSeconds + 1 : age / 1000;
}

// Services answer a help request with dozens of notices a second, and lines from our own
// nick are our own: counting either would ignore NickServ or ourselves.
bool FloodProtection::Exempt(const QByteArray& nick) const {
    // Compared in place: folding a copy of every sender's nick cost more than the count.
    static const QByteArray nickServ("nickserv");
    static const QByteArray chanServ("chanserv");
    if (SameIgnoringCase(nick, nickServ) || SameIgnoringCase(nick, chanServ))
        return true;
    return hooks_.ownNick && SameIgnoringCase(nick, hooks_.ownNick());
}

bool FloodProtection::CheckFlood(const QByteArray& target, const QByteArray& nick,
                                 const QByteArray& address) {
    if (Exempt(nick))
        return false;
    const qint64 now = Now();
    Purge(now);
    const auto it = records_.find(address);
    if (it == records_.end()) {
        // The first line from an address is never counted.
        records_.insert(address, Record{nick, 0, now});
        byAge_.push_back(Started{address, now});
        return false;
    }
    Record& record = it.value();
    ++record.count;
    record.nick = nick;
    const int limit = hooks_.floodLines ? hooks_.floodLines() : 10;
    if (record.count < limit || AgeSeconds(now, record.startedMs) > kWindowSeconds)
        return false;
    Flooded(target, nick, address);
    return true;
}

void FloodProtection::ClearFloodRecords() {
    records_.clear();
    byAge_.clear();
}

void FloodProtection::Purge(qint64 nowMs) {
    if (checked_ && nowMs == lastCheckMs_)
        return;
    if (checked_ && nowMs < lastCheckMs_) {
        // An injected clock went back: what started after now is expired, the rest stays in
        // its order, so the queue stays sorted by age.
        for (auto it = records_.begin(); it != records_.end();)
            it = it->startedMs > nowMs ? records_.erase(it) : std::next(it);
        std::erase_if(byAge_, [nowMs](const Started& s) { return s.startedMs > nowMs; });
    }
    while (!byAge_.empty() && AgeSeconds(nowMs, byAge_.front().startedMs) > kWindowSeconds) {
        const Started& oldest = byAge_.front();
        const auto it = records_.find(oldest.address);
        // A record discarded by a flood, or begun again since, leaves its old place behind.
        if (it != records_.end() && it->startedMs == oldest.startedMs)
            records_.erase(it);
        byAge_.pop_front();
    }
    lastCheckMs_ = nowMs;
    checked_ = true;
}

void FloodProtection::Flooded(const QByteArray& target, const QByteArray& nick,
                              const QByteArray& address) {
    const QString shownNick = DecodeProtocolText(nick);
    status_.AddStatus(QStringLiteral("WARNING!  ") + shownNick +
                      QStringLiteral(" is Flooding you and has been placed on the Ignore List."));
    ignore_.AddIgnore(nick, address, IgnoreList::kChosenDuration);
    records_.remove(address);
    events_.RaiseEvent(nullptr, ProgramEventId::YouBeingFlooded, nick, {},
                       DecodeProtocolText(address));
    // Private only when sent to us: "&x", "+x", "!x" or "@#x" are channels too.
    if (hooks_.ownNick && SameIgnoringCase(target, hooks_.ownNick()))
        ChangeNickAfterFlood(Now());
}

// Several flooders at once, or two clients flooding in turn, would otherwise have us hop
// between nicknames with every flood; and a NICK still unanswered must not be overtaken.
void FloodProtection::ChangeNickAfterFlood(qint64 nowMs) {
    if (hooks_.nickRequestPending && hooks_.nickRequestPending())
        return;
    if (nickChanged_ && nowMs - lastNickChangeMs_ < kNickChangeMs && nowMs >= lastNickChangeMs_)
        return;
    if (!hooks_.nextNick || !hooks_.currentNick || !hooks_.changeNick)
        return;
    const QString next = hooks_.nextNick();
    if (next == hooks_.currentNick())
        return;
    status_.AddStatus(
        QStringLiteral("WARNING!  Due to Flooding, your Nickname is being changed to ") + next +
        QLatin1Char('.'));
    nickChanged_ = true;
    lastNickChangeMs_ = nowMs;
    hooks_.changeNick(next);
}

} // namespace norvu
