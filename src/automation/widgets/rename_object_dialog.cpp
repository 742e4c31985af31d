/*
 * Builds the rename dialog, which shows the selected object's name and returns the trimmed new one
 * for the caller to check.
 */
#include "automation/widgets/rename_object_dialog.h"

#include "automation/widgets/script_dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

RenameObjectDialog::RenameObjectDialog(const QString& currentName, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit) {
    setWindowTitle(QStringLiteral("Rename Script Object"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Selected Object Name is: ") + currentName));
    layout->addWidget(new QLabel(QStringLiteral("New Name:")));
    layout->addWidget(field_);
    AddOkayCancel(this, layout);
    // Since Okay is not a default button, Enter in the field is wired to accept here.
    connect(field_, &QLineEdit::returnPressed, this, &QDialog::accept);
}

QString RenameObjectDialog::NewName() const {
    return field_->text().trimmed();
}

} // namespace norvu
