/*
 * Shows the rows of DccSends as a polled table. A timer refreshes it every kRefreshMs, but only
 * between showEvent and hideEvent. The remove buttons act on DccSends and redraw at once. "Send a
 * File" only emits SendFileRequested; choosing files and starting sends happens in whatever
 * handles that signal.
 */
#include "dcc/widgets/dcc_send_page.h"

#include "base/guard.h"
#include "dcc/dcc_sends.h"
#include "dcc/widgets/dcc_transfer_list.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

namespace {

using Column = DccTransferColumn<DccSendRow>;
// Numeric columns are marked right-aligned, which NewDccTransferList applies to the header and
// ShowDccTransferRows applies to each new item.
const Column kColumns[] = {
    {"Destination", 80, &DccSendRow::destination},
    {"File Name", 120, &DccSendRow::fileName},
    {"Completed", 70, &DccSendRow::completed, true},
    {"Size", 70, &DccSendRow::size, true},
    {"Sent", 70, &DccSendRow::sent, true},
    {"K/sec.", 0, &DccSendRow::rate, true},
    {"Status", 300, &DccSendRow::status},
};

} // namespace

DccSendPage::DccSendPage(DccSends& sends, QWidget* parent) : QWidget(parent), sends_(sends) {
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    send_ = new QPushButton(QStringLiteral("Send a File"), this);
    remove_ = new QPushButton(QStringLiteral("Remove a File Transfer Task from List Below"), this);
    removeDead_ = new QPushButton(QStringLiteral("Remove All Dead File Transfers"), this);
    buttons->addWidget(send_);
    buttons->addWidget(remove_);
    buttons->addWidget(removeDead_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    list_ = NewDccTransferList(kColumns, this);
    list_->setObjectName(QStringLiteral("sendinglist"));
    layout->addWidget(list_, 1);

    // Forwarded as a signal: the page itself opens no file dialog and starts no send.
    connect(send_, &QPushButton::clicked, this, &DccSendPage::SendFileRequested);
    connect(remove_, &QPushButton::clicked, this, [this] { Guarded([&] { RemoveSelected(); }); });
    connect(removeDead_, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            sends_.RemoveDeadRows();
            Refresh();
        });
    });
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, [this] { Guarded([&] { Refresh(); }); });
}

void DccSendPage::Refresh() {
    ShowDccTransferRows(*list_, sends_.Rows(), kColumns);
}

void DccSendPage::RemoveSelected() {
    // The ids are taken from the selection before any removal, so removing one row does not change
    // which others are removed.
    for (const quint64 id : SelectedDccRows(*list_))
        sends_.RemoveRow(id);
    Refresh();
}

void DccSendPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refreshed at once on showing, so the rows are current before the first timer tick.
    Refresh();
    refresh_.start();
}

void DccSendPage::hideEvent(QHideEvent* event) {
    // The timer stops while the page is hidden, so a hidden page costs no refreshes.
    refresh_.stop();
    QWidget::hideEvent(event);
}

} // namespace norvu
