#pragma once

#include <QLineEdit>

namespace norvu {

// A one-line field for texts the program sends: Ctrl+B, Ctrl+U, Ctrl+R, Ctrl+K and Ctrl+O
// insert the placeholders U+0081..U+0085 (turned into the mIRC codes when sent), and
// Enter does nothing.
class CodeLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CodeLineEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Swallows Enter in a line edit (a dialog's field where Enter must not press a button).
bool IsEnterKey(const QKeyEvent* event);

} // namespace norvu
