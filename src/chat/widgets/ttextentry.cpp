/*
 * A chat's text entry built on QPlainTextEdit with no wrapping and no scrollbars. keyPressEvent
 * works in a fixed order: Enter sends the text, a key that EntryCodeForKey maps inserts that
 * character, Up and Down walk the history, and every other key goes to the default handling.
 * event() claims ShortcutOverride for the code keys so that they reach keyPressEvent. Sent lines
 * collect in history_, capped at kHistoryLimit, and historyIndex_ marks the line the next Up
 * recalls.
 */
#include "chat/widgets/ttextentry.h"

#include "base/entry_codes.h"
#include "base/guard.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace norvu {

namespace {

bool IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QChar CodeFor(const QKeyEvent* event) {
    return EntryCodeForKey(event->key(), event->modifiers());
}

} // namespace

// The font size is clamped to at least 1 point; only the font and the Base and Text palette roles
// change.
void ApplyEntryTheme(QWidget& entry, const ChatTheme& theme) {
    QFont font(theme.entryFont);
    font.setPointSize(std::max(1, theme.entryFontSize));
    entry.setFont(font);
    QPalette palette = entry.palette();
    palette.setColor(QPalette::Base, ToQColor(theme.entryBackColour));
    palette.setColor(QPalette::Text, ToQColor(theme.entryTextColour));
    entry.setPalette(palette);
}

Ttextentry::Ttextentry(ChatKind tag, QWidget* parent) : QPlainTextEdit(parent), tag_(tag) {
    setObjectName(QStringLiteral("entry"));
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on instead of inserting a tab character.
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
}

void Ttextentry::setText(const QString& text) {
    setPlainText(text);
    // The cursor goes to the end, so typing carries on after the recalled line.
    moveCursor(QTextCursor::End);
}

void Ttextentry::ApplyTheme(const ChatTheme& theme) {
    textColour_ = theme.entryTextColour;
    backColour_ = theme.entryBackColour;
    fontName_ = theme.entryFont;
    fontSize_ = theme.entryFontSize;
    ApplyEntryTheme(*this, theme);
}

bool Ttextentry::event(QEvent* event) {
    // The code keys win over any window shortcut on the same keys while typing here.
    if (event->type() == QEvent::ShortcutOverride &&
        !CodeFor(static_cast<QKeyEvent*>(event)).isNull()) {
        // Accepting the override makes Qt deliver the key to this widget as a key press, so any
        // window shortcut on it does not fire.
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void Ttextentry::keyPressEvent(QKeyEvent* event) {
    // Enter is tested before the codes, so Return with any modifier sends the text and never
    // inserts a line break.
    if (IsEnter(event)) {
        event->accept();
        Guarded([this] { Enter(); });
        return;
    }
    if (const QChar code = CodeFor(event); !code.isNull()) {
        insertPlainText(QString(code));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        if (event->key() == Qt::Key_Up)
            HistoryUp();
        else
            HistoryDown();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Ttextentry::Enter() {
    const QString typed = toPlainText();
    // Blank text stays in the entry and is not added to the history.
    if (typed.trimmed().isEmpty())
        return;
    clear();
    // Once 99 lines are kept, the oldest one is dropped to make room.
    if (history_.size() >= kHistoryLimit)
        history_.removeFirst();
    history_.append(typed);
    // Points at the newest line, so the next Up recalls it.
    historyIndex_ = int(history_.size()) - 1;
    emit Return(typed);
}

void Ttextentry::HistoryUp() {
    // With history "a","b" and index 1: Up shows "b" (index 0), Up shows "a" (index -1), and any
    // further Up does nothing.
    if (historyIndex_ < 0 || historyIndex_ >= history_.size())
        return;
    setText(history_.at(historyIndex_));
    --historyIndex_;
}

void Ttextentry::HistoryDown() {
    // With the index at the last line, Down empties the entry; otherwise it moves one line forward
    // and shows that line.
    if (historyIndex_ >= int(history_.size()) - 1) {
        clear();
        return;
    }
    ++historyIndex_;
    setText(history_.at(historyIndex_));
}

} // namespace norvu
