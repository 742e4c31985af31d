/*
 * A single-line edit that eats Enter and turns Ctrl with B, U, R, K or O into one placeholder
 * character typed at the cursor. CodeKeyFor is the one lookup both handlers share, so each key is
 * claimed in event() at ShortcutOverride, before window shortcuts see it, and is then inserted in
 * keyPressEvent().
 */
#include "app/widgets/code_line_edit.h"

#include <QKeyEvent>
#include <array>

namespace norvu {

namespace {

struct CodeKey {
    int key;
    char16_t placeholder;
};

constexpr std::array<CodeKey, 5> kCodeKeys = {{
    {Qt::Key_B, 0x81}, // bold
    {Qt::Key_U, 0x82}, // underline
    {Qt::Key_R, 0x83}, // reverse
    {Qt::Key_K, 0x84}, // colour
    {Qt::Key_O, 0x85}, // plain
}};

} // namespace

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

CodeLineEdit::CodeLineEdit(QWidget* parent) : QLineEdit(parent) {}

namespace {
// Only Ctrl on its own matches: Ctrl+Shift+B or Ctrl+Alt+K give null and go on to QLineEdit
// untouched.
const CodeKey* CodeKeyFor(const QKeyEvent* event) {
    if (event->modifiers() != Qt::ControlModifier)
        return nullptr;
    for (const CodeKey& code : kCodeKeys)
        if (event->key() == code.key)
            return &code;
    return nullptr;
}
} // namespace

bool CodeLineEdit::event(QEvent* event) {
    // The code keys win over any window shortcut on the same keys while typing here.
    if (event->type() == QEvent::ShortcutOverride &&
        CodeKeyFor(static_cast<QKeyEvent*>(event)) != nullptr) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CodeLineEdit::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are accepted without reaching QLineEdit::keyPressEvent, so the base class
    // does not emit returnPressed for them.
    if (IsEnterKey(event)) {
        event->accept();
        return;
    }
    if (const CodeKey* code = CodeKeyFor(event)) {
        insert(QString(QChar(code->placeholder)));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace norvu
