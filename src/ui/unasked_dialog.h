#pragma once

class QDialog;

namespace norvu {

// For a dialog someone else's offer opens while the user may be typing in a chat: the keys
// meant for the chat must neither fill in its fields nor answer it. No button takes Enter
// or Space and the focus rests on the dialog itself until the user clicks or tabs into it.
// Call it after the dialog is shown, when its button box has picked a default.
void KeepTypingOut(QDialog& dialog);

} // namespace norvu
