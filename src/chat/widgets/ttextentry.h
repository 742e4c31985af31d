#pragma once

#include "chat/chat_kind.h"
#include "chat/chat_theme.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace norvu {

// The entry's colours and font from a theme (also for the theme preview's plain entry).
void ApplyEntryTheme(QWidget& entry, const ChatTheme& theme);

// The text entry of a chat window: a multi-line edit shown one line high, so that a pasted
// block keeps its line breaks until it is sent. The code keys insert the placeholders of the
// mIRC codes, Up and Down walk the lines sent from here, and Enter hands the text over.
class Ttextentry : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 99;

    // tag: the kind of the chat the entry belongs to.
    explicit Ttextentry(ChatKind tag, QWidget* parent = nullptr);

    ChatKind Tag() const { return tag_; }
    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    // The theme's entry colours and font, kept and applied.
    void ApplyTheme(const ChatTheme& theme);
    qint32 TextColour() const { return textColour_; }
    qint32 BackColour() const { return backColour_; }
    const QString& FontName() const { return fontName_; }
    qint32 FontSize() const { return fontSize_; }

    // Oldest first.
    const QStringList& History() const { return history_; }
    int HistoryIndex() const { return historyIndex_; }

signals:
    // Enter on a text that is not blank: the entry is already empty again.
    void Return(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter();
    void HistoryUp();
    void HistoryDown();

    ChatKind tag_;
    qint32 textColour_ = 0;
    qint32 backColour_ = 0;
    QString fontName_;
    qint32 fontSize_ = 0;
    QStringList history_;
    int historyIndex_ = -1; // the line the next Up shows; -1 when there is none
};

} // namespace norvu
