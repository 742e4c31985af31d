/*
 * Shows a small dialog with a length-limited nickname field, a hint, and Okay and Cancel buttons.
 * The event filter swallows Enter in the field, and neither button is a default, so only a click
 * closes the dialog. Okay accepts only when the trimmed text is not blank.
 */
#include "app/widgets/add_nickname_dialog.h"

#include "ui/code_line_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

AddNicknameDialog::AddNicknameDialog(QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(this)), okay_(new QPushButton("Okay", this)),
      cancel_(new QPushButton("Cancel", this)) {
    setWindowTitle(QStringLiteral("Add a Nickname to the List"));
    field_->setMaxLength(kMaxNickLength);
    field_->installEventFilter(this);
    auto* hint = new QLabel(
        QStringLiteral("Type in a Nickname to add it to the List.  Most Servers allow a max of "
                       "9 characters for Nicknames.  To use the Nickname later, double-click "
                       "on it in the List.  Do not use any of these characters : "
                       "',.+<>!@#$%*:;"),
        this);
    hint->setWordWrap(true);
    // With autoDefault cleared, focusing a button does not make it the default, so Enter cannot
    // trigger Okay or Cancel.
    for (QPushButton* button : {okay_, cancel_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(okay_, &QPushButton::clicked, this, [this] {
        if (!Nickname().isEmpty())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okay_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(hint);
    layout->addLayout(buttons);
}

QString AddNicknameDialog::Nickname() const {
    return field_->text().trimmed();
}

bool AddNicknameDialog::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key press before the field sees it, so the field never emits
    // returnPressed.
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        IsEnterKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace norvu
