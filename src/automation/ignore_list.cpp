#include "automation/ignore_list.h"

#include "base/case_folding.h"
#include "base/guard.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"

#include <algorithm>
#include <iterator>

namespace norvu {

namespace {

QString MinutesText(int minutes) {
    if (minutes == 0)
        return QStringLiteral("Permanent");
    if (minutes == 1)
        return QStringLiteral("1 minute");
    return QString::number(minutes) + QStringLiteral(" minutes");
}

bool NickPrecedes(const IgnoreEntry& a, const IgnoreEntry& b) {
    const int folded = FoldedCompare(a.nick, b.nick);
    return folded != 0 ? folded < 0 : a.nick < b.nick;
}

} // namespace

QString IgnoreEntry::TimeLeftText() const {
    return MinutesText(minutesLeft);
}

IgnoreList::IgnoreList(StatusHistory& status, ProgramEvents& events, QObject* parent)
    : QObject(parent), status_(status), events_(events) {
    countdown_.setInterval(kTickMs);
    // A minute is a minute: a coarse timer may fire seconds late or early.
    countdown_.setTimerType(Qt::PreciseTimer);
    connect(&countdown_, &QTimer::timeout, this, [this] { Guarded([this] { Tick(); }); });
}

QString IgnoreList::DurationText(int choice) {
    if (choice < 0 || choice >= int(std::size(kDurationChoices)))
        choice = kDefaultDuration;
    return MinutesText(kDurationChoices[choice]);
}

void IgnoreList::SetDurationChoice(int choice) {
    // An entry must always carry a valid time: a choice from a hand-edited file that is
    // none of ours counts as the default.
    durationChoice_ =
        choice >= 0 && choice < int(std::size(kDurationChoices)) ? choice : kDefaultDuration;
}

bool IgnoreList::AddIgnore(const QByteArray& nick, const QByteArray& address, int minutes) {
    if (entries_.size() >= kMaxEntries) {
        status_.AddStatus(QStringLiteral("Ignore list is full."));
        return false;
    }
    if (IsIgnored(FoldCase(nick), address)) {
        status_.AddStatus(QStringLiteral("Already ignoring ") + DecodeProtocolText(address) +
                          QStringLiteral(" (") + DecodeProtocolText(nick) + QStringLiteral(")."));
        return false;
    }
    if (minutes < 0)
        minutes = kDurationChoices[durationChoice_];
    InsertRow(IgnoreEntry{nick, FoldCase(address), minutes});
    // Started only when it is not running: a restart with every new entry would keep the
    // timed entries from ever running out while floods keep coming.
    if (!countdown_.isActive())
        countdown_.start();
    emit RowsChanged(0);
    status_.AddStatus(QStringLiteral("Now Ignoring ") + DecodeProtocolText(nick) +
                      QLatin1Char(' ') + DecodeProtocolText(address));
    events_.RaiseEvent(nullptr, ProgramEventId::IgnoringUser, nick, {},
                       DecodeProtocolText(address));
    return true;
}

void IgnoreList::RemoveIgnore(int row) {
    if (row < 0 || row >= entries_.size())
        return;
    const IgnoreEntry entry = entries_.at(row);
    events_.RaiseEvent(nullptr, ProgramEventId::UserUnignored, entry.nick, {},
                       DecodeProtocolText(entry.address));
    status_.AddStatus(DecodeProtocolText(entry.nick) +
                      QStringLiteral(" is now off the Ignore List"));
    Remove(row);
    if (entries_.isEmpty())
        countdown_.stop();
    emit RowsChanged(entries_.isEmpty() ? -1 : 0);
}

void IgnoreList::RemoveAll() {
    entries_.clear();
    nicks_.clear();
    addresses_.clear();
    countdown_.stop();
    emit RowsChanged(-1);
}

bool IgnoreList::IsIgnored(const QByteArray& lnick, const QByteArray& address) {
    if (entries_.isEmpty())
        return false;
    // The callers fold already; folding again is cheap insurance for the others.
    if (nicks_.contains(FoldCase(lnick)))
        return true;
    return !address.isEmpty() && addresses_.contains(FoldCase(address));
}

QStringList IgnoreList::PermanentNicks() const {
    QStringList nicks;
    for (const IgnoreEntry& entry : entries_)
        if (entry.Permanent())
            nicks.append(DecodeProtocolText(entry.nick));
    return nicks;
}

void IgnoreList::Tick() {
    // Each timed entry loses exactly one minute: rows removed on the way do not make the
    // others skip or lose two, since the walk goes over a copy of who was there.
    const QList<IgnoreEntry> before = entries_;
    bool counting = false;
    for (const IgnoreEntry& entry : before) {
        if (entry.Permanent())
            continue;
        counting = true;
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const IgnoreEntry& e) {
            return e.nick == entry.nick && e.address == entry.address;
        });
        if (it == entries_.end())
            continue;
        if (it->minutesLeft <= 1)
            RemoveIgnore(int(it - entries_.begin()));
        else
            --it->minutesLeft;
    }
    if (!counting)
        countdown_.stop();
    emit RowsChanged(-2);
}

void IgnoreList::Count(const IgnoreEntry& entry, int delta) {
    const auto add = [delta](QHash<QByteArray, int>& table, const QByteArray& key) {
        int& count = table[key];
        count += delta;
        if (count <= 0)
            table.remove(key);
    };
    add(nicks_, FoldCase(entry.nick));
    if (!entry.address.isEmpty())
        add(addresses_, entry.address);
}

int IgnoreList::InsertRow(IgnoreEntry entry) {
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, NickPrecedes);
    const int row = int(at - entries_.begin());
    Count(entry, 1);
    entries_.insert(row, std::move(entry));
    return row;
}

void IgnoreList::Remove(int row) {
    Count(entries_.at(row), -1);
    entries_.removeAt(row);
}

} // namespace norvu
