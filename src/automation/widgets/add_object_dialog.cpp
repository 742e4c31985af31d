/*
 * Builds the dialog that lists the object file names it is given and lets the user pick one. The
 * caller shows it and, once it is accepted, reads Selected().
 */
#include "automation/widgets/add_object_dialog.h"

#include "automation/widgets/script_dialog_parts.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace norvu {

AddObjectDialog::AddObjectDialog(const QStringList& objectFiles, QWidget* parent)
    : QDialog(parent), files_(new QListWidget) {
    setWindowTitle(QStringLiteral("Add Scripting Object"));
    files_->addItems(objectFiles);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Select a Scripting Object to be added your Script")));
    layout->addWidget(files_, 1);
    okay_ = AddOkayCancel(this, layout);
    connect(files_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString AddObjectDialog::Selected() const {
    const QListWidgetItem* item = files_->currentItem();
    // A current item that is no longer selected counts as no choice, so the caller gets an empty
    // name.
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

} // namespace norvu
