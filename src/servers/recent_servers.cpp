/*
 * Holds the recent-server list as a fixed number of slots, each a label, host and port joined by
 * QChar(1). Add moves an identical entry to the front, or puts a new one there, and trims the list
 * to kSlots. Every change emits Changed.
 */
#include "servers/recent_servers.h"

namespace norvu {

namespace {
constexpr QChar kSeparator = QChar(1);
}

RecentServers::RecentServers(QObject* parent) : QObject(parent) {
    for (int i = 0; i < kSlots; ++i)
        slots_ << QString();
}

void RecentServers::SetSlots(const QStringList& entries) {
    // Missing entries become empty slots and extra ones are dropped, so the list keeps exactly
    // kSlots entries.
    for (int i = 0; i < kSlots; ++i)
        slots_[i] = i < entries.size() ? entries.at(i) : QString();
    emit Changed();
}

void RecentServers::Add(const QString& label, const QString& host, IrcPort port) {
    const QString entry = Join(label, host, port.Text());
    // A match needs the label, host and port all to be equal.
    const qsizetype found = slots_.indexOf(entry);
    if (found >= 0)
        slots_.move(found, 0);
    else
        slots_.prepend(entry);
    // Only ten are shown and stored; the eleventh is the oldest and goes.
    while (slots_.size() > kSlots)
        slots_.removeLast();
    emit Changed();
}

void RecentServers::Clear() {
    for (QString& slot : slots_)
        slot.clear();
    emit Changed();
}

QString RecentServers::Join(const QString& label, const QString& host, const QString& port) {
    return label + kSeparator + host + kSeparator + port;
}

RecentServers::Entry RecentServers::Split(const QString& entry) {
    Entry result;
    const qsizetype first = entry.indexOf(kSeparator);
    // Missing separators leave the later fields empty: a label and host with a single separator
    // give no port, and text with no separator is all label.
    if (first < 0) {
        result.label = entry;
        return result;
    }
    result.label = entry.left(first);
    const qsizetype second = entry.indexOf(kSeparator, first + 1);
    if (second < 0) {
        result.host = entry.mid(first + 1);
        return result;
    }
    result.host = entry.mid(first + 1, second - first - 1);
    result.port = entry.mid(second + 1);
    return result;
}

} // namespace norvu
