#pragma once

#include "base/server_address.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace norvu {

// The ten most recently used servers, newest first. A filled slot holds label, char 1,
// host, char 1, port; an empty slot the empty text. Slots are filled when a logon
// completes and emptied only all at once.
class RecentServers : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlots = 10;

    struct Entry {
        QString label;
        QString host;
        QString port;
    };

    explicit RecentServers(QObject* parent = nullptr);

    const QStringList& Slots() const { return slots_; }
    QString Slot(int i) const { return i >= 0 && i < kSlots ? slots_.at(i) : QString(); }
    // Takes the entries read from the settings; missing entries are empty, extra ones dropped.
    void SetSlots(const QStringList& entries);

    // Records a completed logon: an entry already among the slots moves to the front, a new one
    // is inserted there and pushes the oldest out.
    void Add(const QString& label, const QString& host, IrcPort port);
    void Clear();

    // The connect button's tool tip is shown exactly while slot 0 is empty.
    bool ConnectToolTipOn() const { return slots_.at(0).isEmpty(); }

    static QString Join(const QString& label, const QString& host, const QString& port);
    static Entry Split(const QString& entry);

signals:
    void Changed();

private:
    QStringList slots_;
};

} // namespace norvu
