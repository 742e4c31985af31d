#pragma once

#include "interfaces/user_line_gates.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <functional>

namespace norvu {

class IgnoreList;
class ProgramEvents;
class StatusHistory;

// Counts PRIVMSG and NOTICE lines per sender address and puts a sender who sends more than
// the flood threshold within a few seconds on the ignore list. The second message gate,
// after the ignore list. A private flood (to our own nick) also moves us to the next
// nickname, at most once in kNickChangeMs and never while a NICK awaits its answer.
class FloodProtection : public UserLineGates {
public:
    // A record older than this (whole seconds, truncated) starts afresh.
    static constexpr qint64 kWindowSeconds = 5;
    static constexpr qint64 kNickChangeMs = 5 * 60 * 1000;

    struct Hooks {
        std::function<bool()> enabled;   // floodprotection in IGNORE
        std::function<int()> floodLines; // the threshold, 1 to 100
        std::function<QByteArray()> ownNick;
        // The nickname after the current one in the user's list (the current one when the
        // list holds no other).
        std::function<QString()> nextNick;
        std::function<QString()> currentNick;
        // A NICK line was written and the server has not answered it yet.
        std::function<bool()> nickRequestPending;
        std::function<void(const QString& nick)> changeNick;
        // Milliseconds of a monotonic clock: a wall clock stepping back would make every
        // record young again.
        std::function<qint64()> nowMs;
    };

    FloodProtection(IgnoreList& ignore, StatusHistory& status, ProgramEvents& events, Hooks hooks);

    bool IsIgnored(const QByteArray&, const QByteArray&) override { return false; }
    bool FloodProtectionOn() const override;
    // target: the line's first parameter; nick as in the prefix; address in lower case.
    bool CheckFlood(const QByteArray& target, const QByteArray& nick,
                    const QByteArray& address) override;
    // The threshold changed: every count starts again.
    void ClearFloodRecords();
    int RecordCount() const { return int(records_.size()); }

private:
    struct Record {
        QByteArray nick;
        int count = 0;
        qint64 startedMs = 0;
    };
    struct Started {
        QByteArray address;
        qint64 startedMs;
    };

    qint64 Now() const;
    static qint64 AgeSeconds(qint64 nowMs, qint64 startedMs);
    void Purge(qint64 nowMs);
    bool Exempt(const QByteArray& nick) const;
    void Flooded(const QByteArray& target, const QByteArray& nick, const QByteArray& address);
    void ChangeNickAfterFlood(qint64 nowMs);

    IgnoreList& ignore_;
    StatusHistory& status_;
    ProgramEvents& events_;
    const Hooks hooks_;
    // By address for the per-line look-up; the queue holds them by age for the purge.
    QHash<QByteArray, Record> records_;
    std::deque<Started> byAge_;
    qint64 lastCheckMs_ = 0;
    bool checked_ = false;
    qint64 lastNickChangeMs_ = 0;
    bool nickChanged_ = false;
};

} // namespace norvu
