/*
 * Paints a chat model's visible text with a QPainter: first the background, either a pixmap built
 * once by BuildChatBackground from the theme's tiled or stretched picture or a fill in the theme's
 * back colour, then every word of the rows from the top row to the last drawn row that meet the
 * clip rectangle. WordPainter draws one word at a time, in this order: its back colour box, its
 * text in its style's font and colour (or the link colour), then the selected part of it. It keeps
 * the last font and pen it set, so a run of words in one style sets them on the painter only once.
 */
#include "chat/chat_text_painter.h"

namespace norvu {

QPixmap BuildChatBackground(const ChatTheme& theme, QSize size) {
    // A null pixmap here makes PaintChatText fill the clip with the theme's back colour instead.
    if (!theme.tileOn || theme.picture.isNull() || size.isEmpty())
        return QPixmap();
    QPixmap background(size);
    background.fill(ToQColor(theme.backColour));
    QPainter painter(&background);
    const QPixmap picture = QPixmap::fromImage(theme.picture);
    if (theme.tileStretch)
        painter.drawPixmap(QRect(QPoint(0, 0), size), picture);
    else
        painter.drawTiledPixmap(QRect(QPoint(0, 0), size), picture);
    return background;
}

namespace {

class WordPainter {
public:
    WordPainter(QPainter& painter, ChatTextModel& model, const ChatPaintOverlay& overlay)
        : painter_(painter), model_(model), overlay_(overlay) {}

    void Draw(int word, int x, int y, int height) {
        const WordStyle& style = model_.StyleOf(word);
        const QString text = model_.WordText(word);
        const int width = model_.WordWidth(word);
        if (style.backColour != kNoColour)
            painter_.fillRect(x, y, width, height, ToQColor(style.backColour));
        if (text.isEmpty())
            return;
        // The link range is inclusive at both ends.
        const bool linked = word >= overlay_.linkFirstWord && word <= overlay_.linkLastWord;
        UseFont(style.font);
        UsePen(linked ? model_.Theme().linkColour : style.textColour);
        const int baseline = y + model_.Fonts().Ascent(style.font);
        painter_.drawText(QPoint(x, baseline), text);
        if (overlay_.selection)
            DrawSelected(word, text, x, y, height, baseline);
    }

private:
    void DrawSelected(int word, const QString& text, int x, int y, int height, int baseline) {
        // The selected UTF-16 units run from first up to but not including last; the selected text
        // is drawn again over the plain text, starting at the pixel width of the units before it.
        const auto [first, last] = SelectedUnits(model_, *overlay_.selection, word);
        if (first >= last)
            return;
        const int left = x + model_.PrefixWidth(word, first);
        const int right = x + model_.PrefixWidth(word, last);
        const ChatTheme& theme = model_.Theme();
        painter_.fillRect(left, y, right - left, height, ToQColor(theme.selectBackColour));
        UsePen(theme.selectTextColour);
        painter_.drawText(QPoint(left, baseline), text.sliced(first, last - first));
    }

    void UseFont(quint32 font) {
        if (font == font_)
            return;
        font_ = font;
        painter_.setFont(model_.Fonts().Font(font));
    }

    void UsePen(qint32 colour) {
        if (colour == colour_)
            return;
        colour_ = colour;
        painter_.setPen(ToQColor(colour));
    }

    QPainter& painter_;
    ChatTextModel& model_;
    const ChatPaintOverlay& overlay_;
    // UseFont and UsePen skip the painter call whenever asked for the value already held here.
    quint32 font_ = 0xFFFFFFFFu;
    qint32 colour_ = -2;
};

} // namespace

void PaintChatText(QPainter& painter, ChatTextModel& model, const QPixmap& background,
                   const ChatPaintOverlay& overlay, const QRect& clip) {
    if (background.isNull())
        painter.fillRect(clip, ToQColor(model.Theme().backColour));
    else
        painter.drawPixmap(clip.topLeft(), background, clip);

    const int topRow = model.TopRow();
    if (topRow < 0)
        return;
    WordPainter words(painter, model, overlay);
    for (int row = topRow; row <= model.LastDrawnRow(); ++row) {
        const int y = model.ScreenY(row);
        const int height = model.RowHeight(row);
        // The loop stops at the first row that starts below the clip, so it relies on rows lying
        // top to bottom.
        if (y + height <= clip.top())
            continue;
        if (y > clip.bottom())
            break;
        int x = model.RowStartX(row);
        for (int word = model.RowFirstWord(row), end = model.RowEndWord(row); word < end; ++word) {
            const int width = model.WordWidth(word);
            // Words outside the clip horizontally are not drawn, but their widths still advance x
            // so later words land in place.
            if (x <= clip.right() && x + width >= clip.left())
                words.Draw(word, x, y, height);
            x += width;
        }
    }
}

} // namespace norvu
