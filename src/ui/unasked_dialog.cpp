/*
 * Strips default and auto-default from every push button in the dialog, then focuses the dialog
 * itself.
 */
#include "ui/unasked_dialog.h"

#include <QDialog>
#include <QPushButton>

namespace norvu {

void KeepTypingOut(QDialog& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    dialog.setFocus(Qt::OtherFocusReason);
}

} // namespace norvu
