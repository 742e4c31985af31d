/*
 * Shows the rows of DccReceives as a polled table. While the page is visible, a timer calls
 * Refresh every kRefreshMs, and Refresh hands the current rows to ShowDccTransferRows to update
 * the items in place. Both buttons change DccReceives and then refresh at once, so a removal shows
 * without waiting for the next tick.
 */
#include "dcc/widgets/dcc_receive_page.h"

#include "base/guard.h"
#include "dcc/dcc_receives.h"
#include "dcc/widgets/dcc_transfer_list.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace norvu {

namespace {

using Column = DccTransferColumn<DccReceiveRow>;
// The order here is the column order; width 0 leaves the rate column at the list's default.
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

    list_ = NewDccTransferList(kColumns, this);
    list_->setObjectName(QStringLiteral("receivinglist"));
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
    ShowDccTransferRows(*list_, receives_.Rows(), kColumns);
}

void DccReceivePage::RemoveSelected() {
    // The ids are collected before any row is removed, and rows are named by id rather than
    // position, so one removal does not shift which others go.
    for (const quint64 id : SelectedDccRows(*list_))
        receives_.RemoveRow(id);
    Refresh();
}

void DccReceivePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refreshed before the timer starts, so the page does not show stale rows for its first
    // interval.
    Refresh();
    refresh_.start();
}

void DccReceivePage::hideEvent(QHideEvent* event) {
    // No refreshing happens while the page is hidden; showEvent catches the rows up when it
    // reappears.
    refresh_.stop();
    QWidget::hideEvent(event);
}

} // namespace norvu
