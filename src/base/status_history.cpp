/*
 * A list model over the status lines: each change is wrapped in its matching begin/end
 * notification so an attached view stays in step, and then a signal carries the line or the reset.
 */
#include "base/status_history.h"

namespace norvu {

void StatusHistory::AddStatus(const QString& text) {
    // At the cap the oldest row is removed first, so after the append the size is again kMaxLines.
    if (lines_.size() >= kMaxLines) {
        beginRemoveRows(QModelIndex(), 0, 0);
        lines_.removeFirst();
        endRemoveRows();
    }
    const int row = int(lines_.size());
    beginInsertRows(QModelIndex(), row, row);
    lines_.append(text);
    endInsertRows();
    emit LineAdded(text);
}

void StatusHistory::Clear() {
    beginResetModel();
    lines_.clear();
    endResetModel();
    emit Cleared();
}

int StatusHistory::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant StatusHistory::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return lines_.at(index.row());
}

} // namespace norvu
