/*
 * Builds a list with Add and Delete buttons for dialogs that edit a set of names. Add opens a
 * window-modal prompt whose accepted text goes through AddEntry, and Entries() reads the list back
 * in display order.
 */
#include "automation/widgets/prompted_list.h"

#include "base/guard.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

PromptedList::PromptedList(const QString& promptCaption, const QStringList& entries,
                           QWidget* parent)
    : QWidget(parent), caption_(promptCaption), list_(new QListWidget(this)),
      add_(new QPushButton(QStringLiteral("Add"), this)),
      delete_(new QPushButton(QStringLiteral("Delete"), this)) {
    list_->addItems(entries);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add_, delete_}) {
        button->setAutoDefault(false); // Enter in the dialog's fields presses nothing
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // open() returns at once rather than blocking the click, and WA_DeleteOnClose frees
            // the prompt when it closes.
            auto* prompt = new QInputDialog(this);
            prompt->setAttribute(Qt::WA_DeleteOnClose);
            prompt->setWindowTitle(caption_);
            prompt->setLabelText(caption_);
            prompt->setWindowModality(Qt::WindowModal);
            connect(prompt, &QInputDialog::textValueSelected, this,
                    [this](const QString& text) { Guarded([&] { AddEntry(text); }); });
            prompt->open();
        });
    });
    // Deleting the current item takes it out of the list; with no current item, nothing is
    // deleted.
    connect(delete_, &QPushButton::clicked, this,
            [this] { Guarded([this] { delete list_->currentItem(); }); });
}

void PromptedList::AddEntry(const QString& text) {
    const QString entry = text.trimmed();
    // MatchFixedString ignores case, so "Bob" is not added while "bob" is listed.
    if (entry.isEmpty() || !list_->findItems(entry, Qt::MatchFixedString).isEmpty())
        return;
    list_->addItem(entry);
}

QStringList PromptedList::Entries() const {
    QStringList entries;
    for (int i = 0; i < list_->count(); ++i)
        entries << list_->item(i)->text();
    return entries;
}

} // namespace norvu
