#pragma once

#include "chat/chat_links.h"
#include "chat/chat_selection.h"
#include "chat/chat_text_model.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QScrollBar;

namespace norvu {

// The chat view: paints a ChatTextModel over the theme's background, scrolls, follows new
// text, highlights links under the pointer and acts on clicks, and copies a drag
// selection to the clipboard when the button is released. The model belongs to someone
// else (the chat registry, the page of the message of the day); the view only shows it
// and lays it out for its size, and lets go of it when either side goes first.
//
// Everything is drawn into Qt's backing store (the off-screen bitmap) and flushed in one
// block, so the view never flickers. Lines arriving in a burst only mark the view dirty:
// at most one repaint per display frame, and one right after the burst ends.
class Tchattext : public QWidget, private ChatTextObserver {
    Q_OBJECT
public:
    explicit Tchattext(ChatTextModel& model, QWidget* parent = nullptr);
    ~Tchattext() override;

    ChatTextModel& Model() { return *model_; }
    const ChatTextModel& Model() const { return *model_; }
    // Into the model, which tells the view.
    void addline(int origin, const QString& text, LineEncoding encoding = LineEncoding::Utf8) {
        model_->addline(origin, text, encoding);
    }
    void AddLineBytes(int origin, const QByteArray& bytes) { model_->AddLineBytes(origin, bytes); }
    // Empties the view; the theme preview then refills itself through the clear hook.
    void clear() { model_->clear(); }
    void ApplyTheme(const ChatTheme& theme) { model_->ApplyTheme(theme); }

    // Chat views act on link clicks; the theme preview does not.
    void SetLinksActive(bool active) { linksActive_ = active; }
    bool LinksActive() const { return linksActive_; }
    void SetLinkActions(ChatLinkActions actions) { actions_ = std::move(actions); }
    void SetClearHook(std::function<void()> hook) { clearHook_ = std::move(hook); }
    // A chat's view: a click gives it the focus, and a printable key typed then goes on to
    // the target (the chat's entry), which takes the focus, so no typing is lost.
    void SetTypingTarget(QWidget* target);
    // The theme preview: a right click hands the colour under the pointer to the editor.
    void SetColourPickHook(std::function<void(qint32 colour)> hook) {
        colourPickHook_ = std::move(hook);
    }

    const ChatLink& HighlightedLink() const { return highlighted_; }
    const ChatSelection& Selection() const { return selection_; }
    bool Selecting() const { return selecting_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }
    // Paint events handled so far (benchmarks show that bursts are coalesced).
    int PaintCount() const { return paintCount_; }
    // Brings the scroll bar up to date and repaints now instead of at the next frame.
    void FlushPendingRepaint();

signals:
    void TextCopied(const QString& text);
    // The model got a new theme: the entry and nick list beside the view follow it.
    void ThemeChanged(const ChatTheme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextAdded() override;
    void TextCleared() override;
    void TextDropped(int words) override;
    void ThemeApplied(bool wordsRebuilt) override;
    void TextModelDestroyed() override;
    void ScheduleRepaint();
    void SyncScrollBar();
    void OnScrollBarMoved(int position);
    void ViewMoved();
    void UpdateHover(QPoint point);
    void Highlight(const ChatLink& link);
    QRegion WordsRegion(int first, int last) const;
    void PressOnText(QMouseEvent* event);
    void FinishSelection();

    ChatTextModel* model_;
    // What the view shows once its model went before it: nothing.
    std::unique_ptr<ChatTextModel> empty_;
    QScrollBar* scrollBar_ = nullptr;
    bool syncingScrollBar_ = false;

    QPixmap background_;
    bool backgroundRebuild_ = true;

    QTimer repaintTimer_;
    QElapsedTimer sinceLastPaint_;
    int paintCount_ = 0;

    bool linksActive_ = true;
    ChatLinkActions actions_;
    std::function<void()> clearHook_;
    QPointer<QWidget> typingTarget_;
    std::function<void(qint32)> colourPickHook_;
    QPoint mousePosition_{-1, -1};
    int wheelRemainder_ = 0;
    ChatLink highlighted_;

    bool selecting_ = false;
    ChatSelection selection_;
};

} // namespace norvu
