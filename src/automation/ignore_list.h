#pragma once

#include "interfaces/user_line_gates.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace norvu {

class ProgramEvents;
class StatusHistory;

// One row of the ignore list. minutesLeft 0 is permanent.
struct IgnoreEntry {
    QByteArray nick;    // as it was given
    QByteArray address; // user@host in lower case; empty: matched by nick only
    int minutesLeft = 0;

    bool Permanent() const { return minutesLeft == 0; }
    // "Permanent", "1 minute" or "n minutes".
    QString TimeLeftText() const;
};

// The ignore list: users whose messages, notices, CTCP requests and DCC offers are dropped
// unseen, each for some minutes or permanently. It is the first of the message gates.
// Timed entries count down on a one-minute timer that runs only while one counts down.
class IgnoreList : public QObject, public UserLineGates {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 500;
    static constexpr int kTickMs = 60 * 1000;
    // The duration choices of the page, by index; the last is permanent (0 minutes).
    static constexpr int kDurationChoices[] = {1, 2, 5, 10, 20, 40, 60, 0};
    static constexpr int kDefaultDuration = 3; // 10 minutes
    static constexpr int kChosenDuration = -1; // AddIgnore: the duration chosen on the page

    IgnoreList(StatusHistory& status, ProgramEvents& events, QObject* parent = nullptr);

    // The text of a duration choice ("1 minute", ..., "Permanent").
    static QString DurationText(int choice);
    // The page's choice; an index outside the choices falls back to the default.
    void SetDurationChoice(int choice);
    int DurationChoice() const { return durationChoice_; }

    // minutes: kChosenDuration, 0 permanent, n minutes. False (with a status line) when the
    // list is full or the user is already ignored.
    bool AddIgnore(const QByteArray& nick, const QByteArray& address, int minutes);
    // Removes a row with its status line and event.
    void RemoveIgnore(int row);
    // "Delete All": no status lines, no events.
    void RemoveAll();

    // Both compared ignoring case; an empty address matches nothing.
    bool IsIgnored(const QByteArray& lnick, const QByteArray& address) override;
    bool FloodProtectionOn() const override { return false; } // the flood gate's business
    bool CheckFlood(const QByteArray&, const QByteArray&, const QByteArray&) override {
        return false;
    }

    int Count() const { return int(entries_.size()); }
    const IgnoreEntry& At(int row) const { return entries_.at(row); }
    // The nicks of the permanent entries, in list order (what the settings keep).
    QStringList PermanentNicks() const;

    // One minute has passed (the timer's tick; tests call it).
    void Tick();
    bool CountdownRunning() const { return countdown_.isActive(); }
    int CountdownRemainingMs() const { return countdown_.remainingTime(); }

signals:
    // The rows changed; selectRow is the row the page selects: -1 none, -2 as it was.
    void RowsChanged(int selectRow);

private:
    void Count(const IgnoreEntry& entry, int delta);
    int InsertRow(IgnoreEntry entry);
    void Remove(int row);

    StatusHistory& status_;
    ProgramEvents& events_;
    QList<IgnoreEntry> entries_; // sorted by nick, ignoring case
    // Folded nick and address to the number of rows holding them: one look-up per line.
    QHash<QByteArray, int> nicks_;
    QHash<QByteArray, int> addresses_;
    int durationChoice_ = kDefaultDuration;
    QTimer countdown_;
};

} // namespace norvu
