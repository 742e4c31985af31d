#include "dcc/widgets/dcc_receive_page.h"

#include "base/guard.h"
#include "dcc/dcc_receives.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace norvu {

namespace {

constexpr int kIdRole = Qt::UserRole;

struct Column {
    const char* title;
    int width; // 0: the list's own
    QString DccReceiveRow::*text;
};
const Column kColumns[] = {
    {"From", 100, &DccReceiveRow::from},          {"FileName", 100, &DccReceiveRow::fileName},
    {"Completed", 80, &DccReceiveRow::completed}, {"Size", 100, &DccReceiveRow::size},
    {"Received", 80, &DccReceiveRow::received},   {"K/sec.", 0, &DccReceiveRow::rate},
    {"Status", 400, &DccReceiveRow::status},
};

} // namespace

DccReceivePage::DccReceivePage(DccReceives& receives, QWidget* parent)
    : QWidget(parent), receives_(receives) {
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    remove_ = new QPushButton(QStringLiteral("Remove a File Transfer Task from List Below"), this);
    removeDead_ = new QPushButton(QStringLiteral("Remove All Dead File Transfers"), this);
    buttons->addWidget(remove_);
    buttons->addWidget(removeDead_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("receivinglist"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titles;
    for (const Column& column : kColumns)
        titles.append(QString::fromLatin1(column.title));
    list_->setHeaderLabels(titles);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (kColumns[i].width > 0)
            list_->setColumnWidth(i, kColumns[i].width);
    layout->addWidget(list_, 1);

    connect(remove_, &QPushButton::clicked, this, [this] { Guarded([&] { RemoveSelected(); }); });
    connect(removeDead_, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            receives_.RemoveDeadRows();
            Refresh();
        });
    });
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, [this] { Guarded([&] { Refresh(); }); });
}

void DccReceivePage::Refresh() {
    const QList<DccReceiveRow>& rows = receives_.Rows();
    // Items are matched to rows by id: two rows may read alike.
    for (int i = list_->topLevelItemCount() - 1; i >= 0; --i) {
        const quint64 id = list_->topLevelItem(i)->data(0, kIdRole).toULongLong();
        if (std::none_of(rows.begin(), rows.end(),
                         [id](const DccReceiveRow& row) { return row.id == id; }))
            delete list_->takeTopLevelItem(i);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const DccReceiveRow& row = rows[i];
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!item || item->data(0, kIdRole).toULongLong() != row.id) {
            item = new QTreeWidgetItem;
            item->setData(0, kIdRole, row.id);
            list_->insertTopLevelItem(i, item);
        }
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            const QString& text = row.*kColumns[c].text;
            if (item->text(c) != text) // an unchanged text costs no repaint
                item->setText(c, text);
        }
    }
}

void DccReceivePage::RemoveSelected() {
    for (QTreeWidgetItem* item : list_->selectedItems())
        receives_.RemoveRow(item->data(0, kIdRole).toULongLong());
    Refresh();
}

void DccReceivePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    refresh_.start();
}

void DccReceivePage::hideEvent(QHideEvent* event) {
    refresh_.stop();
    QWidget::hideEvent(event);
}

} // namespace norvu
