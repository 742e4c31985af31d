#pragma once

#include <QList>
#include <QString>

namespace norvu {

// The rows of a transfer page ("Sending", "Receiving"), newest first. A row outlives its
// transfer and keeps its last texts; its id ties it to the transfer, whatever the texts say.
template <class Row> class DccRowList {
public:
    quint64 NextId() { return nextId_++; }
    Row& Prepend(const Row& row) {
        rows_.prepend(row);
        return rows_.first();
    }
    Row* Find(quint64 id) {
        for (Row& row : rows_)
            if (row.id == id)
                return &row;
        return nullptr;
    }
    void Remove(quint64 id) {
        rows_.removeIf([id](const Row& row) { return row.id == id; });
    }
    // Deletes the rows of transfers that ended "Done.", in a time-out or by the peer.
    void RemoveDead() {
        rows_.removeIf([](const Row& row) {
            return !row.live &&
                   (row.status.startsWith(u"Done.") || row.status.startsWith(u"Timeout") ||
                    row.status.startsWith(u"Transfer"));
        });
    }
    const QList<Row>& All() const { return rows_; }

private:
    QList<Row> rows_;
    quint64 nextId_ = 1;
};

} // namespace norvu
