#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

namespace norvu {

// "Okay" and "Cancel" at the foot of a script dialog. Neither is a default button, so
// Enter in the dialog's fields presses nothing. Returns "Okay".
QPushButton* AddOkayCancel(QDialog* dialog, QBoxLayout* layout);

} // namespace norvu
