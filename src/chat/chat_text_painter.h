#pragma once

#include "chat/chat_selection.h"
#include "chat/chat_text_model.h"

#include <QPainter>
#include <QPixmap>
#include <QRect>

namespace norvu {

// What is drawn over the words: the link under the pointer and the selection.
struct ChatPaintOverlay {
    int linkFirstWord = -1;
    int linkLastWord = -1;
    const ChatSelection* selection = nullptr;
};

// The view's background at a size: the theme's picture tiled from the top-left corner or
// stretched over the view. A null pixmap when the theme draws a plain colour.
QPixmap BuildChatBackground(const ChatTheme& theme, QSize size);

// Draws the part of the view inside `clip`: the background (the cached picture, or the
// back colour), then every visible word that meets the clip, a word with a back colour
// on an opaque box and any other transparently.
void PaintChatText(QPainter& painter, ChatTextModel& model, const QPixmap& background,
                   const ChatPaintOverlay& overlay, const QRect& clip);

} // namespace norvu
