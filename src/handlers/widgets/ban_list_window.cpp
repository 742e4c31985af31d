/*
 * Builds a dialog that lists a channel's ban masks and hands the chosen ones back through a
 * callback. Each list item shows the decoded text but keeps the raw mask bytes. "UnBan" stores the
 * selection and accepts; "Close" rejects. The handler of finished is the single place the answer
 * is called, with an empty list unless the dialog was accepted. BanListWindowChooser registers
 * itself with Inquiries when it is built and opens a new window for each request.
 */
#include "handlers/widgets/ban_list_window.h"

#include "base/guard.h"
#include "base/protocol_text.h"
#include "handlers/inquiries.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

BanListWindow::BanListWindow(const QByteArray& channel, const QList<QByteArray>& masks,
                             Answer answer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("banlistwindow"));
    setWindowTitle(QStringLiteral("Ban List for ") + DecodeProtocolText(channel));
    // The dialog frees itself once closed, so nothing keeps a pointer to it after it answers.
    setAttribute(Qt::WA_DeleteOnClose);

    masks_ = new QListWidget(this);
    masks_->setObjectName(QStringLiteral("banlist"));
    // Extended selection lets several masks be picked at once with Shift or Ctrl.
    masks_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The masks go back to the server byte for byte; only the shown text is decoded.
    for (const QByteArray& mask : masks) {
        auto* item = new QListWidgetItem(DecodeProtocolText(mask), masks_);
        item->setData(Qt::UserRole, mask);
    }

    unBan_ = new QPushButton(QStringLiteral("UnBan"), this);
    unBan_->setObjectName(QStringLiteral("unbanbutton"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("closebutton"));
    // As the default button, Close takes Enter, so a stray Enter removes nothing.
    close_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(unBan_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(masks_, 1);
    layout->addLayout(buttons);
    resize(360, 300);

    connect(unBan_, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            // chosen_ must be filled before accept(), because accept() emits finished and its
            // handler reads chosen_.
            chosen_ = SelectedMasks();
            accept();
        });
    });
    connect(close_, &QPushButton::clicked, this, [this] { Guarded([&] { reject(); }); });
    // finished fires on accept, on reject and on closing the window, so the answer runs once per
    // window. The lambda owns the moved callback.
    connect(this, &QDialog::finished, this, [this, answer = std::move(answer)](int result) {
        Guarded([&] {
            if (answer)
                answer(result == QDialog::Accepted ? chosen_ : QList<QByteArray>());
        });
    });
}

// In list order, whatever order they were picked in.
QList<QByteArray> BanListWindow::SelectedMasks() const {
    QList<QByteArray> out;
    for (int row = 0; row < masks_->count(); ++row)
        if (masks_->item(row)->isSelected())
            out.append(masks_->item(row)->data(Qt::UserRole).toByteArray());
    return out;
}

BanListWindowChooser::BanListWindowChooser(Inquiries& inquiries, QWidget* owner)
    : owner_(owner), registration_(inquiries.BanListChoosers().Add(*this)) {}

void BanListWindowChooser::ChooseBansToRemove(const QByteArray& channel,
                                              const QList<QByteArray>& masks, Done done) {
    // owner_ is a QPointer and turns null once the owner widget is gone; then no window opens and
    // done is never called.
    if (!owner_)
        return;
    auto* banWindow = new BanListWindow(channel, masks, std::move(done), owner_);
    banWindow->setWindowModality(Qt::WindowModal);
    // open() returns at once without a nested event loop; done is called later from the finished
    // handler.
    banWindow->open();
}

} // namespace norvu
