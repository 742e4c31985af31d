#include "session/widgets/raw_data_view.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace norvu {

RawDataView::RawDataView(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("rawdataview"));
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    setFont(fixed);
}

void RawDataView::AppendLine(const QString& line, bool sentByUs) {
    QScrollBar* bar = verticalScrollBar();
    // Scrolled away by more than a screenful: the user is reading older lines, so the
    // view keeps its place.
    const bool follow = bar->maximum() - bar->value() <= viewport()->height();
    const int keptValue = bar->value();

    QTextCharFormat format;
    format.setFontWeight(sentByUs ? QFont::Bold : QFont::Normal);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        cursor.insertBlock();
    // Plain text: protocol lines are shown as they are, never interpreted as markup.
    cursor.insertText(line, format);

    if (follow)
        bar->setValue(bar->maximum());
    else
        bar->setValue(keptValue);
}

QStringList RawDataView::Lines() const {
    QStringList lines;
    if (document()->isEmpty())
        return lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

} // namespace norvu
