/*
 * Adds a right-aligned Okay and Cancel row to a dialog's layout and wires the buttons to accept
 * and reject.
 */
#include "automation/widgets/script_dialog_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace norvu {

QPushButton* AddOkayCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* okay = new QPushButton(QStringLiteral("Okay"), dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {okay, cancel}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    // The row goes after whatever the layout already holds, so callers add it last.
    layout->addLayout(row);
    QObject::connect(okay, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return okay;
}

} // namespace norvu
