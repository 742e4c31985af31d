/*
 * Lays out the chat pages under a one-line caption strip. A shown chat fills the page box, tiled
 * chats get the panes TileLayout computes, and a four-line frame marks one tiled pane. Chat pages
 * come from their views and header pages from a table keyed by registry key; both are reparented
 * into the page box before being placed. The picker's layout, frame and selection signals drive
 * relayout, frame placement and focus, each run through Guarded.
 */
#include "chat/widgets/chat_area.h"

#include "base/guard.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/chat_views.h"
#include "chat/tile_layout.h"

#include <QLabel>

namespace norvu {

ChatArea::ChatArea(ChatPicker& picker, QWidget* parent) : QWidget(parent), picker_(picker) {
    setObjectName(QStringLiteral("chatarea"));
    topStrip_ = new QLabel(this);
    topStrip_->setObjectName(QStringLiteral("chatareastrip"));
    topStrip_->setContentsMargins(10, 0, 10, 0);
    topStrip_->setTextFormat(Qt::PlainText);
    QFont bold = topStrip_->font();
    bold.setBold(true);
    topStrip_->setFont(bold);
    topStrip_->setAutoFillBackground(true);
    QPalette stripPalette = topStrip_->palette();
    stripPalette.setColor(QPalette::Window, palette().color(QPalette::Midlight));
    topStrip_->setPalette(stripPalette);

    pageBox_ = new QWidget(this);
    pageBox_->setObjectName(QStringLiteral("chatpages"));
    // Four one-pixel lines, in the order left, top, right, bottom, as PlaceFrame sets them; they
    // let clicks through to the page underneath.
    for (QWidget*& line : frame_) {
        line = new QWidget(pageBox_);
        line->setAutoFillBackground(true);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->hide();
    }
    SetTileFrameColor(frameColour_);

    connect(&picker_, &ChatPicker::LayoutChanged, this,
            [this] { Guarded([this] { TileLayout(); }); });
    connect(&picker_, &ChatPicker::FrameChanged, this,
            [this] { Guarded([this] { PlaceFrame(); }); });
    connect(&picker_, &ChatPicker::ChatSelected, this,
            [this](Tpickeritem* chat) { Guarded([&] { FocusChat(*chat); }); });
}

void ChatArea::FocusChat(const Tpickeritem& chat) {
    // A chat window hands the focus on to its entry.
    if (QWidget* page = PageOf(chat); page && page->isVisible())
        page->setFocus(Qt::OtherFocusReason);
}

void ChatArea::SetHeaderPage(const QString& key, QWidget* page) {
    if (QWidget* old = headerPages_.value(key); old && old != page)
        old->hide();
    headerPages_.insert(key, page);
    // A null page clears the header's page. A real one starts hidden, and TileLayout shows it if
    // its header is the one shown.
    if (page) {
        AdoptPage(page);
        page->hide();
    }
    TileLayout();
}

QWidget* ChatArea::HeaderPage(const QString& key) const {
    return headerPages_.value(key);
}

QWidget* ChatArea::PageOf(const Tpickeritem& entry) const {
    if (entry.IsHeader()) {
        const ChatRegistry& registry = picker_.Registry();
        const int index = registry.IndexOf(&entry);
        return index < 0 ? nullptr : HeaderPage(registry.Key(index));
    }
    if (!entry.views)
        return nullptr;
    // The window-free views of the core have a plain object as their page.
    return qobject_cast<QWidget*>(const_cast<QObject*>(entry.views->Page()));
}

void ChatArea::AdoptPage(QWidget* page) {
    if (page->parentWidget() != pageBox_) {
        page->hide();
        page->setParent(pageBox_);
    }
}

void ChatArea::SetTileFrameColor(const QColor& colour) {
    frameColour_ = colour;
    for (QWidget* line : frame_) {
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, colour);
        line->setPalette(linePalette);
    }
}

bool ChatArea::TileFrameVisible() const {
    // The four lines are shown and hidden together, so the left one stands for all.
    return frame_[0]->isVisibleTo(pageBox_);
}

QRect ChatArea::TileFrameRect() const {
    // The left and right lines span the pane's height at its two edges, so together they cover it:
    // pane (0,0,100,50) gives lines at x 0 and 99, which unite to (0,0,100,50).
    return frame_[0]->geometry().united(frame_[2]->geometry());
}

void ChatArea::resizeEvent(QResizeEvent*) {
    Guarded([this] {
        topStrip_->setGeometry(0, 0, width(), kTopStripHeight);
        // The height is clamped, so a window shorter than the strip gives an empty page box rather
        // than a negative one.
        pageBox_->setGeometry(0, kTopStripHeight, width(), qMax(0, height() - kTopStripHeight));
        TileLayout();
    });
}

void ChatArea::TileLayout() {
    const ChatRegistry& registry = picker_.Registry();
    const std::vector<Tpickeritem*> tiles = picker_.Tiles();
    const QList<QRect> panes = norvu::TileLayout(int(tiles.size()), pageBox_->size());
    const Tpickeritem* shown = picker_.Shown();
    QStringList captions;
    // Hide first, then show: a page never flashes on top of the one that replaces it.
    std::vector<std::pair<QWidget*, QRect>> visible;
    for (int i = 0; i < registry.Count(); ++i) {
        const Tpickeritem& entry = registry.At(i);
        QWidget* page = PageOf(entry);
        if (!page)
            continue;
        AdoptPage(page);
        const int state = entry.displayState;
        // The pane index is the state less kFirstTileState, and a tiled state past the last pane
        // hides its page. With no tiles, only the shown entry shows, filling the page box, so an
        // untiled shown entry is hidden while chats are tiled.
        if (!panes.isEmpty() && IsTiledState(state) && state - kFirstTileState < panes.size()) {
            visible.emplace_back(page, panes[state - kFirstTileState]);
        } else if (panes.isEmpty() && &entry == shown) {
            visible.emplace_back(page, pageBox_->rect());
        } else {
            page->hide();
        }
    }
    for (const auto& [page, pane] : visible) {
        page->setGeometry(pane);
        page->show();
    }
    if (panes.isEmpty()) {
        if (shown)
            captions.append(shown->caption);
    } else {
        for (const Tpickeritem* tile : tiles) {
            if (tile)
                captions.append(tile->caption);
        }
    }
    // The strip shows either the shown chat's caption or the tiles' captions in tile order,
    // skipping empty slots.
    topStrip_->setText(captions.join(QStringLiteral("   \u00b7   ")));
    // The frame follows from the same layout, so it is placed again after every relayout.
    PlaceFrame();
}

void ChatArea::PlaceFrame() {
    const Tpickeritem* owner = picker_.FrameOwner();
    const std::vector<Tpickeritem*> tiles = picker_.Tiles();
    const QList<QRect> panes = norvu::TileLayout(int(tiles.size()), pageBox_->size());
    // No owner, an untiled owner, or one whose state is past the last pane hides the whole frame.
    if (!owner || !IsTiledState(owner->displayState) ||
        owner->displayState - kFirstTileState >= panes.size()) {
        for (QWidget* line : frame_)
            line->hide();
        return;
    }
    const QRect pane = panes[owner->displayState - kFirstTileState];
    frame_[0]->setGeometry(pane.left(), pane.top(), 1, pane.height());
    frame_[1]->setGeometry(pane.left(), pane.top(), pane.width(), 1);
    // QRect::right() and bottom() are the last pixels inside the pane, so all four lines lie
    // within it.
    frame_[2]->setGeometry(pane.right(), pane.top(), 1, pane.height());
    frame_[3]->setGeometry(pane.left(), pane.bottom(), pane.width(), 1);
    for (QWidget* line : frame_) {
        line->show();
        // The lines are raised above the sibling pages so the border is drawn over the framed
        // pane.
        line->raise();
    }
}

} // namespace norvu
