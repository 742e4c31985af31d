#pragma once

#include <QList>
#include <QString>

namespace norvu {

// The rows of a transfer page ("Sending", "Receiving"), newest first. A row outlives its
// transfer and keeps its last texts; its id ties it to the transfer, whatever the texts say.
template <class Row> class DccRowList {
public:
    // Rows kept at most: offers from other users add rows that stay after their transfer
    // ended, and the page compares every row at each refresh. Past the bound the oldest
    // rows of ended transfers go; rows of live transfers always stay.
    static constexpr qsizetype kMaxRows = 1000;

    quint64 NextId() { return nextId_++; }
    Row& Prepend(const Row& row) {
        rows_.prepend(row);
        for (qsizetype i = rows_.size() - 1; rows_.size() > kMaxRows && i > 0; --i)
            if (!rows_[i].live)
                rows_.removeAt(i);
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
