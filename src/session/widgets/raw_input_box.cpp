/*
 * A single-line box over RawInput. Return, Enter, Up and Down are looked up in a small key table
 * and handled by asking RawInput for the result, and every other key goes to QLineEdit unchanged.
 */
#include "session/widgets/raw_input_box.h"

#include "base/guard.h"
#include "session/raw_data.h"

#include <QKeyEvent>
#include <array>

namespace norvu {

RawInputBox::RawInputBox(RawInput& input, QWidget* parent) : QLineEdit(parent), input_(input) {
    setObjectName(QStringLiteral("rawinput"));
    setMaxLength(250);
    setPlaceholderText(QStringLiteral("Type a protocol line and press Enter"));
}

void RawInputBox::keyPressEvent(QKeyEvent* event) {
    struct KeyAction {
        int key;
        void (RawInputBox::*action)();
    };
    static constexpr std::array<KeyAction, 4> kKeys = {{
        {Qt::Key_Return, &RawInputBox::Enter},
        {Qt::Key_Enter, &RawInputBox::Enter},
        {Qt::Key_Up, &RawInputBox::Up},
        {Qt::Key_Down, &RawInputBox::Down},
    }};
    for (const KeyAction& entry : kKeys) {
        if (event->key() == entry.key) {
            // These keys are ours: swallowed even when the handler stops early.
            event->accept();
            Guarded([&] { (this->*entry.action)(); });
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void RawInputBox::Enter() {
    // The box is cleared only when RawInput accepts the line, so a refused line stays for editing.
    if (input_.Enter(text()))
        clear();
}

void RawInputBox::Up() {
    // An empty optional leaves the text alone, while Down always replaces it.
    if (const std::optional<QString> line = input_.Up())
        setText(*line);
}

void RawInputBox::Down() {
    setText(input_.Down());
}

} // namespace norvu
