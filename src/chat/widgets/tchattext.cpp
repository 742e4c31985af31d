/*
 * Paints a ChatTextModel and follows it through the private observer callbacks. New text only
 * starts a one-shot timer that limits repaints to one per frame; clearing, dropping old lines, a
 * new theme and the model's destruction reset or shift what the view holds by word index, namely
 * the highlighted link and the selection. SyncScrollBar copies the model's scroll state into the
 * QScrollBar under a flag, so that those changes are not taken for user scrolling, which goes to
 * the model through ScrollTo. The pointer drives the rest: hovering highlights links, pressing
 * acts on a link or starts a selection, dragging extends it and releasing copies it.
 */
#include "chat/widgets/tchattext.h"

#include "base/guard.h"
#include "chat/chat_text_painter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace norvu {

namespace {

// The scroll bar is laid over the right edge of the view, not beside it.
constexpr int kScrollBarWidth = 16;
// The shortest gap in milliseconds between two repaints caused by new text.
constexpr int kFrameMs = 16;
// Right-clicking this corner empties the view.
constexpr int kClearCornerWidth = 28;
constexpr int kClearCornerHeight = 16;
// Rows moved for each whole wheel notch.
constexpr int kWheelRows = 3;

} // namespace

Tchattext::Tchattext(ChatTextModel& model, QWidget* parent) : QWidget(parent), model_(&model) {
    // paintEvent covers the whole area it is given, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive without a button held, which hover highlighting needs.
    setMouseTracking(true);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->hide();
    scrollBar_->setSingleStep(1);
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            [this](int position) { Guarded([&] { OnScrollBarMoved(position); }); });
    repaintTimer_.setSingleShot(true);
    connect(&repaintTimer_, &QTimer::timeout, this, [this] {
        Guarded([&] {
            // Once per frame at most: the scroll range and the hovered link are brought up to date
            // before the repaint.
            SyncScrollBar();
            ViewMoved();
            // New text changes only the text area (words may overflow to the right).
            update(QRect(0, model_->TextTop(), width(), model_->TextBottom() - model_->TextTop()));
        });
    });
    // A model that already holds text (a chat that had no window yet) is laid out anew for
    // this view's size.
    model_->SetObserver(this);
    model_->SetViewSize(width(), height());
    SyncScrollBar();
}

Tchattext::~Tchattext() {
    // The model may have been handed to another view since, so only this view's registration is
    // undone.
    if (model_->Observer() == this)
        model_->SetObserver(nullptr);
}

void Tchattext::TextAdded() {
    ScheduleRepaint();
}

void Tchattext::TextCleared() {
    highlighted_ = ChatLink();
    selecting_ = false;
    selection_ = ChatSelection();
    SyncScrollBar();
    update();
    // Called after the reset, so text the hook adds back lands in an empty view.
    if (clearHook_)
        clearHook_();
}

// The oldest lines went: what the view holds by word index moves with its text, and what
// lay in the dropped part is let go.
void Tchattext::TextDropped(int words) {
    // With 10 words dropped, a link on words 12 to 14 moves to 2 to 4, while one starting at word
    // 5 is let go.
    if (highlighted_.firstWord < words)
        highlighted_ = ChatLink();
    else if (highlighted_.IsLink()) {
        highlighted_.firstWord -= words;
        highlighted_.lastWord -= words;
    }
    if (selection_.startWord < words) {
        selecting_ = false;
        selection_ = ChatSelection();
    } else {
        selection_.startWord -= words;
        selection_.endWord -= words;
    }
    SyncScrollBar();
    update();
}

void Tchattext::ThemeApplied(bool wordsRebuilt) {
    // Word indices no longer match the rebuilt words, so what rests on them is dropped.
    if (wordsRebuilt) {
        highlighted_ = ChatLink();
        selecting_ = false;
        selection_ = ChatSelection();
    }
    backgroundRebuild_ = true;
    SyncScrollBar();
    update();
    // The entry and nick list beside the view follow the new theme through this signal.
    emit ThemeChanged(model_->Theme());
}

void Tchattext::TextModelDestroyed() {
    highlighted_ = ChatLink();
    selecting_ = false;
    selection_ = ChatSelection();
    empty_ = std::make_unique<ChatTextModel>(model_->Theme());
    model_ = empty_.get();
    model_->SetViewSize(width(), height());
    SyncScrollBar();
    update();
}

// At most one repaint per frame while lines pour in; the last state is painted within a
// frame of the last line.
void Tchattext::ScheduleRepaint() {
    if (repaintTimer_.isActive())
        return;
    // Never painted, or painted more than 16 ms ago, gives a delay of 0; painted 5 ms ago gives 11
    // ms. While the timer runs, further lines add nothing.
    const qint64 since = sinceLastPaint_.isValid() ? sinceLastPaint_.elapsed() : kFrameMs;
    repaintTimer_.start(int(std::max<qint64>(0, kFrameMs - since)));
}

void Tchattext::FlushPendingRepaint() {
    // Stopped so the pending timeout does not paint a second time.
    repaintTimer_.stop();
    SyncScrollBar();
    repaint();
}

void Tchattext::SyncScrollBar() {
    // setRange and setValue emit valueChanged; the flag makes OnScrollBarMoved ignore those
    // echoes.
    syncingScrollBar_ = true;
    scrollBar_->setRange(0, model_->ScrollMaximum());
    scrollBar_->setPageStep(model_->ScrollPage());
    // A negative top row is shown as 0.
    scrollBar_->setValue(std::max(0, model_->TopRow()));
    scrollBar_->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    scrollBar_->setVisible(model_->ScrollBarShown());
    syncingScrollBar_ = false;
}

void Tchattext::OnScrollBarMoved(int position) {
    if (syncingScrollBar_)
        return;
    model_->ScrollTo(position);
    // Synced back because the model's scroll state, not the bar's, is what gets painted.
    SyncScrollBar();
    ViewMoved();
    update();
}

// The words under a resting pointer change when the view moves: find its link again.
void Tchattext::ViewMoved() {
    // An x below 0 means the pointer has left the view; during a drag the link highlight stays as
    // it is.
    if (!selecting_ && mousePosition_.x() >= 0)
        UpdateHover(mousePosition_);
}

void Tchattext::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        ++paintCount_;
        // Feeds the gap that ScheduleRepaint measures.
        sinceLastPaint_.start();
        // Rebuilt only after a resize or a theme change, not on every paint.
        if (backgroundRebuild_) {
            background_ = BuildChatBackground(model_->Theme(), size());
            backgroundRebuild_ = false;
        }
        QPainter painter(this);
        // The selection is passed only during a drag; once the button is released it is reset and
        // no longer painted.
        const ChatPaintOverlay overlay{highlighted_.firstWord, highlighted_.lastWord,
                                       selecting_ ? &selection_ : nullptr};
        PaintChatText(painter, *model_, background_, overlay, event->rect());
    });
}

void Tchattext::resizeEvent(QResizeEvent*) {
    Guarded([&] {
        model_->SetViewSize(width(), height());
        backgroundRebuild_ = true;
        // The words move with the new size, so the old highlight no longer fits them.
        highlighted_ = ChatLink();
        SyncScrollBar();
        update();
    });
}

void Tchattext::wheelEvent(QWheelEvent* event) {
    Guarded([&] {
        // Touchpads send small steps: they add up to whole notches.
        wheelRemainder_ += event->angleDelta().y();
        // Three touchpad steps of 40 give 0, 0 and then 1 notch; -150 gives -1 notch and keeps
        // -30. A positive delta moves the top row up by three rows per notch.
        const int steps = wheelRemainder_ / 120;
        wheelRemainder_ %= 120;
        // When the scroll bar is hidden, the wheel scrolls nothing, though the remainder is still
        // used up.
        if (steps == 0 || !model_->ScrollBarShown())
            return;
        model_->ScrollTo(std::max(0, model_->TopRow() - steps * kWheelRows));
        SyncScrollBar();
        ViewMoved();
        update();
    });
}

QRegion Tchattext::WordsRegion(int first, int last) const {
    QRegion region;
    // An index of -1, as for no link, or one past the text gives an empty region.
    if (first < 0 || first >= model_->WordCount())
        return region;
    last = std::min(last, model_->WordCount() - 1);
    int row = model_->RowOf(first);
    int x = model_->WordX(first);
    for (int word = first; word <= last; ++word) {
        // Steps to the next row when the word starts it, and starts x again at that row's left
        // edge.
        if (row + 1 < model_->RowCount() && word == model_->RowFirstWord(row + 1)) {
            ++row;
            x = model_->RowStartX(row);
        }
        const int width = model_->WordWidth(word);
        // Only rows on screen and words with width add to the region.
        if (row >= model_->TopRow() && row <= model_->LastDrawnRow() && width > 0)
            region += QRect(x, model_->ScreenY(row), width, model_->RowHeight(row));
        x += width;
    }
    return region;
}

// Redraws only the words of the link that loses the highlight and of the one that gets it.
void Tchattext::Highlight(const ChatLink& link) {
    // Anything that is not a link becomes the empty link, so SameWords can compare the two.
    const ChatLink next = link.IsLink() ? link : ChatLink();
    if (next.SameWords(highlighted_))
        return;
    const QRegion dirty = WordsRegion(highlighted_.firstWord, highlighted_.lastWord) +
                          WordsRegion(next.firstWord, next.lastWord);
    highlighted_ = next;
    if (!dirty.isEmpty())
        update(dirty);
}

void Tchattext::UpdateHover(QPoint point) {
    mousePosition_ = point;
    // The link is searched around the word at the point, with the kinds of link that actions_
    // allows.
    const ChatLink link = FindLink(*model_, model_->LinkWordAt(point), LinkTraits(actions_));
    setCursor(link.IsLink() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Highlight(link);
}

void Tchattext::SetTypingTarget(QWidget* target) {
    typingTarget_ = target;
    // Without a target the view takes no focus at all.
    setFocusPolicy(target ? Qt::ClickFocus : Qt::NoFocus);
}

void Tchattext::keyPressEvent(QKeyEvent* event) {
    Guarded([&] {
        const QString text = event->text();
        // Keys held with Ctrl, Alt or Meta, and keys without printable text, such as arrows, stay
        // with the view.
        const bool printable =
            !text.isEmpty() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
        if (!printable || !typingTarget_) {
            QWidget::keyPressEvent(event);
            return;
        }
        // The focus moves first, and then the same event goes on, so the first character lands in
        // the entry.
        typingTarget_->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(typingTarget_, event);
    });
}

void Tchattext::mousePressEvent(QMouseEvent* event) {
    Guarded([&] {
        const QPoint point = event->position().toPoint();
        // The corner is 28 by 16 pixels at the bottom right, so it overlaps the foot of the scroll
        // bar; it is checked before the colour pick.
        if (event->button() == Qt::RightButton && point.x() > width() - kClearCornerWidth &&
            point.y() > height() - kClearCornerHeight) {
            clear();
            return;
        }
        if (event->button() == Qt::RightButton && colourPickHook_) {
            // One pixel of the view as painted gives the colour under the pointer.
            const QColor colour = grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
            colourPickHook_(Rgb(colour.red(), colour.green(), colour.blue()));
            return;
        }
        // A link takes a press of any button; ActOnLink is told whether the button was the left
        // one.
        if (linksActive_) {
            const ChatLink link =
                FindLink(*model_, model_->LinkWordAt(point), LinkTraits(actions_));
            if (link.IsLink()) {
                ActOnLink(link, event->button() == Qt::LeftButton, actions_);
                return;
            }
        }
        // Other buttons that miss a link do nothing.
        if (event->button() == Qt::LeftButton)
            PressOnText(event);
    });
}

void Tchattext::PressOnText(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int word = model_->WordAt(point);
    // A press off the words ends any selection.
    if (word < 0) {
        selecting_ = false;
        selection_ = ChatSelection();
        update();
        return;
    }
    selecting_ = true;
    // The selection starts empty, at the pressed word and x.
    selection_ = ChatSelection{word, point.x(), word, point.x()};
    update();
}

void Tchattext::mouseMoveEvent(QMouseEvent* event) {
    Guarded([&] {
        const QPoint point = event->position().toPoint();
        if (!selecting_) {
            UpdateHover(point);
            return;
        }
        const int word = model_->WordAt(point);
        // Over a gap, the end stays where it was.
        if (word < 0)
            return;
        if (word < selection_.startWord) {
            // Dragged back past the start: keep the start word from the press point on.
            selection_.endWord = selection_.startWord;
            selection_.endX = INT_MAX;
        } else {
            selection_.endWord = word;
            selection_.endX = point.x();
        }
        update();
    });
}

void Tchattext::mouseReleaseEvent(QMouseEvent*) {
    Guarded([&] { FinishSelection(); });
}

// Copies on release. A click that selected nothing leaves the clipboard alone.
void Tchattext::FinishSelection() {
    if (!selecting_)
        return;
    const QString text = SelectedText(*model_, selection_);
    // Reset before the clipboard is touched, so the view stops showing the selection either way.
    selecting_ = false;
    selection_ = ChatSelection();
    update();
    if (text.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    // Also fills the primary selection where the system has one.
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
    emit TextCopied(text);
}

void Tchattext::leaveEvent(QEvent*) {
    Guarded([&] {
        // The off-view mark that ViewMoved checks.
        mousePosition_ = QPoint(-1, -1);
        setCursor(Qt::ArrowCursor);
        Highlight(ChatLink());
    });
}

} // namespace norvu
