/*
 * A line edit that inserts the character EntryCodeForKey gives for a key combination and swallows
 * Enter. event() claims those combinations at ShortcutOverride so that they arrive here as key
 * presses.
 */
#include "ui/code_line_edit.h"

#include "base/entry_codes.h"

#include <QKeyEvent>

namespace norvu {

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

CodeLineEdit::CodeLineEdit(QWidget* parent) : QLineEdit(parent) {}

namespace {
QChar CodeFor(const QKeyEvent* event) {
    return EntryCodeForKey(event->key(), event->modifiers());
}
} // namespace

bool CodeLineEdit::event(QEvent* event) {
    // The code keys win over any window shortcut on the same keys while typing here.
    if (event->type() == QEvent::ShortcutOverride &&
        !CodeFor(static_cast<QKeyEvent*>(event)).isNull()) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CodeLineEdit::keyPressEvent(QKeyEvent* event) {
    // The key is accepted with nothing done, so it does not reach the dialog around the field.
    if (IsEnterKey(event)) {
        event->accept();
        return;
    }
    if (const QChar code = CodeFor(event); !code.isNull()) {
        insert(QString(code));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace norvu
