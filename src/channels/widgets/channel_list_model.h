#pragma once

#include <QAbstractTableModel>

namespace norvu {

class ChannelList;

// The shown rows of the channel list as a table: "Channel", "Users", "Topic" (codes
// removed). Rows are read from the core when asked for, so only the visible ones cost
// anything; the model is reset once per batch, fill or re-filter.
class ChannelListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ChannelListModel(ChannelList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ChannelList& list_;
    int rows_ = 0; // as of the last reset, so the view never asks past what it was told
};

} // namespace norvu
