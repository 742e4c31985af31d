/*
 * Presents the channel list's shown rows as a three-column table, parsing each raw row only when
 * the view asks for one of its cells. The row count is cached at construction and at each
 * RowsReset, and the reset pair wraps the update, so the view sees a new count only through a
 * reset.
 */
#include "channels/widgets/channel_list_model.h"

#include "base/guard.h"
#include "base/protocol_text.h"
#include "base/strip_codes.h"
#include "channels/channel_list.h"

namespace norvu {

ChannelListModel::ChannelListModel(ChannelList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
    connect(&list_, &ChannelList::RowsReset, this, [this] {
        Guarded([&] {
            beginResetModel();
            // Set between beginResetModel and endResetModel, so the view reads the new count only
            // once the reset is complete.
            rows_ = int(list_.ShownCount());
            endResetModel();
        });
    });
    rows_ = int(list_.ShownCount());
}

int ChannelListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int ChannelListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant ChannelListModel::data(const QModelIndex& index, int role) const {
    // Checked against the core's live count, not rows_, because the two can differ until the next
    // reset arrives.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= list_.ShownCount())
        return {};
    const std::optional<ChannelRow> row = ParseChannelRow(list_.ShownRow(index.row()));
    // A row that does not parse shows as empty cells.
    if (!row)
        return {};
    switch (index.column()) {
    case 0:
        return DecodeProtocolText(row->name);
    case 1:
        return QString::number(row->users);
    default:
        // Codes are stripped from the raw topic bytes before they are decoded to text.
        return DecodeProtocolText(StripCodes(row->topic));
    }
}

QVariant ChannelListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const kCaptions[] = {"Channel", "Users", "Topic"};
    return section >= 0 && section < 3 ? QString::fromLatin1(kCaptions[section]) : QVariant();
}

} // namespace norvu
