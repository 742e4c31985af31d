/*
 * Maps the Ctrl code keys to placeholder characters, and the placeholders to formatting codes,
 * both through the one kCodeKeys table.
 */
#include "base/entry_codes.h"

#include "base/irc_chars.h"

#include <array>

namespace norvu {

namespace {

struct CodeKey {
    int key;
    char16_t placeholder;
    char16_t code;
};

constexpr std::array<CodeKey, 5> kCodeKeys = {{
    {Qt::Key_B, 0x81, kCodeBold},
    {Qt::Key_U, 0x82, kCodeUnderline},
    {Qt::Key_R, 0x83, kCodeReverse},
    {Qt::Key_K, 0x84, kCodeColour},
    {Qt::Key_O, 0x85, kCodePlain},
}};

} // namespace

QString EscapeEntryCodes(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The placeholder's offset from 0x81 indexes the table, so entries must stay in
        // placeholder order: U+0083 gives entry 2, kCodeReverse.
        if (u >= 0x81 && u <= 0x85)
            c = QChar(kCodeKeys[u - 0x81].code);
    }
    return out;
}

QChar EntryCodeForKey(int key, Qt::KeyboardModifiers modifiers) {
    // Only Ctrl alone: Ctrl+Shift+B gives null.
    if (modifiers != Qt::ControlModifier)
        return {};
    for (const CodeKey& code : kCodeKeys) {
        if (key == code.key)
            return QChar(code.placeholder);
    }
    return {};
}

} // namespace norvu
