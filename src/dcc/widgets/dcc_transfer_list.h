#pragma once

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>

namespace norvu {

// The list of a transfer page ("Sending", "Receiving"): rows of the core shown as items,
// matched by id, each text set only when it changed so that a refresh of a busy list
// costs no repaint.
template <class Row> struct DccTransferColumn {
    const char* title;
    int width; // 0: the list's own
    QString Row::*text;
    bool rightAligned = false;
};

inline constexpr int kDccRowIdRole = Qt::UserRole;

template <class Row, size_t N>
QTreeWidget* NewDccTransferList(const DccTransferColumn<Row> (&columns)[N], QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titles;
    for (const auto& column : columns)
        titles.append(QString::fromLatin1(column.title));
    list->setHeaderLabels(titles);
    for (int i = 0; i < int(N); ++i) {
        if (columns[i].width > 0)
            list->setColumnWidth(i, columns[i].width);
        if (columns[i].rightAligned)
            list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    return list;
}

template <class Row, size_t N>
void ShowDccTransferRows(QTreeWidget& list, const QList<Row>& rows,
                         const DccTransferColumn<Row> (&columns)[N]) {
    // Items are matched to rows by id: two rows may read alike.
    for (int i = list.topLevelItemCount() - 1; i >= 0; --i) {
        const quint64 id = list.topLevelItem(i)->data(0, kDccRowIdRole).toULongLong();
        if (std::none_of(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; }))
            delete list.takeTopLevelItem(i);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        QTreeWidgetItem* item = list.topLevelItem(i);
        if (!item || item->data(0, kDccRowIdRole).toULongLong() != row.id) {
            item = new QTreeWidgetItem;
            item->setData(0, kDccRowIdRole, row.id);
            for (int c = 0; c < int(N); ++c)
                if (columns[c].rightAligned)
                    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            list.insertTopLevelItem(i, item);
        }
        for (int c = 0; c < int(N); ++c) {
            const QString& text = row.*columns[c].text;
            if (item->text(c) != text) // an unchanged text costs no repaint
                item->setText(c, text);
        }
    }
}

// The ids of the selected rows.
inline QList<quint64> SelectedDccRows(const QTreeWidget& list) {
    QList<quint64> ids;
    for (const QTreeWidgetItem* item : list.selectedItems())
        ids.append(item->data(0, kDccRowIdRole).toULongLong());
    return ids;
}

} // namespace norvu
