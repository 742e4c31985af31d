/*
 * Draws the picker column and hands pointer input to ChatPicker, which holds the top entry and
 * each row's display state and answers the clicks; the picker's Repaint signal schedules a repaint
 * here. The panel's height is split into a row area and a strip of kSpinBarHeight at the foot that
 * holds the up and down buttons. RowsHeight gives the row area, and every resize passes it to the
 * picker as its view height. A paint fills the background (the button colour, then an optional
 * picture, tiled or scaled to cover), draws the rows from TopEntry clipped to the row area, each
 * in the look its displayState picks, and then draws a rule above the strip. Colours come from the
 * system palette unless SetBackground supplied one, and then palette changes leave them alone.
 */
#include "chat/widgets/tpickerpanel.h"

#include "base/guard.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/picker_icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace norvu {

namespace {

// Where icon and caption sit: headers at the left edge, chats indented under them.
struct RowPlacement {
    int iconX;
    int captionX;
};
// Chat rows sit 8 px further right for the icon and 4 px for the caption, which shows they belong
// to the header above.
constexpr RowPlacement kHeaderPlacement{5, 25};
constexpr RowPlacement kChatPlacement{13, 29};
constexpr int kIconTop = 3;
constexpr int kCaptionTop = 5;

QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

TPickerpanel::TPickerpanel(ChatPicker& picker, QWidget* parent)
    : QWidget(parent), picker_(picker), colours_(PickerPalette::System(palette())) {
    setObjectName(QStringLiteral("picker"));
    setMouseTracking(true);
    // paintEvent fills the whole rect before drawing anything, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicks on the panel or its buttons leave keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);

    const auto spin = [this](Qt::ArrowType arrow, const QString& name, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setAutoRaise(true);
        // Holding a button down repeats clicked, so the list keeps scrolling one step after
        // another.
        button->setAutoRepeat(true);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    upButton_ = spin(Qt::UpArrow, QStringLiteral("pickerup"), QStringLiteral("Scroll up"));
    downButton_ = spin(Qt::DownArrow, QStringLiteral("pickerdown"), QStringLiteral("Scroll down"));
    // Each scroll goes through Guarded, like every other call into the picker from this widget.
    connect(upButton_, &QToolButton::clicked, this,
            [this] { Guarded([this] { picker_.ScrollUp(); }); });
    connect(downButton_, &QToolButton::clicked, this,
            [this] { Guarded([this] { picker_.ScrollDown(); }); });
    connect(&picker_, &ChatPicker::Repaint, this, [this] { update(); });
    // Places the buttons once here; resizeEvent places them again after each resize.
    PlaceSpinButtons();
}

int TPickerpanel::RowsHeight() const {
    // A panel shorter than the strip gives a row area of 0, not a negative height.
    return qMax(0, height() - kSpinBarHeight);
}

QSize TPickerpanel::sizeHint() const {
    return QSize(170, 400);
}

QSize TPickerpanel::minimumSizeHint() const {
    // The minimum height fits three rows plus the spin strip.
    return QSize(110, ChatPicker::kRowHeight * 3 + kSpinBarHeight);
}

void TPickerpanel::SetBackground(const QPixmap& picture,
                                 const std::optional<PickerPalette>& palette) {
    // Whether a palette was passed decides everything: without one the picture is dropped as well
    // and the system colours return; the flag also keeps changeEvent from replacing custom
    // colours.
    customColours_ = palette.has_value();
    background_ = customColours_ ? picture : QPixmap();
    colours_ = palette.value_or(PickerPalette::System(this->palette()));
    update();
}

void TPickerpanel::PlaceSpinButtons() {
    // The buttons are squares 2 px smaller than the strip and 1 px below its top line; Down sits 4
    // px from the right edge, and Up sits to its left with a 2-px gap.
    const int side = kSpinBarHeight - 2;
    const int top = height() - kSpinBarHeight + 1;
    downButton_->setGeometry(width() - side - 4, top, side, side);
    upButton_->setGeometry(width() - 2 * side - 6, top, side, side);
}

void TPickerpanel::paintEvent(QPaintEvent*) {
    // Qt paints into the window's backing store and copies it to the screen in one go.
    QPainter painter(this);
    PaintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChatRegistry& registry = picker_.Registry();
    const int rowsHeight = RowsHeight();
    // A last row that is only partly visible is cut off at the strip, so it never draws over it.
    painter.setClipRect(QRect(0, 0, width(), rowsHeight));
    // Drawing stops at the first index past the registry's end or at the first row whose top is at
    // or below the row area; rows never start above TopEntry.
    for (int row = 0;; ++row) {
        const int index = picker_.TopEntry() + row;
        const int top = row * ChatPicker::kRowHeight;
        if (index >= registry.Count() || top >= rowsHeight)
            break;
        PaintRow(painter, registry.At(index), QRect(0, top, width(), ChatPicker::kRowHeight));
    }
    // Clipping is turned off so the rule in the strip can be drawn.
    painter.setClipping(false);
    // The spin buttons' strip.
    const int barTop = height() - kSpinBarHeight;
    painter.setPen(WithAlpha(colours_.colour1, 110));
    // The half-pixel offset puts the 1-px antialiased line on pixel centres, so it stays one sharp
    // pixel high.
    painter.drawLine(QPointF(4, barTop + 0.5), QPointF(width() - 4, barTop + 0.5));
}

void TPickerpanel::PaintBackground(QPainter& painter) {
    // Filled first, so the no-picture case and any transparent parts of the picture show the
    // button colour.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (background_.isNull())
        return;
    // otherMode tiles the picture at its own size instead of scaling it.
    if (colours_.otherMode) {
        painter.drawTiledPixmap(rect(), background_);
        return;
    }
    // Scaled to cover the panel without distortion: the overhang is cut off evenly.
    const QSizeF picture(background_.size());
    // For example, a 170x400 panel and a 340x400 picture give scale = max(0.5, 1.0) = 1, a shown
    // part of 170x400 and a source x of 85, so only the middle 170 columns are used.
    const qreal scale = qMax(width() / picture.width(), height() / picture.height());
    const QSizeF shown(width() / scale, height() / scale);
    const QRectF source(
        QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
        shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(rect()), background_, source);
}

void TPickerpanel::PaintRow(QPainter& painter, const Tpickeritem& entry, const QRect& row) {
    const RowPlacement placement = entry.IsHeader() ? kHeaderPlacement : kChatPlacement;
    // The half-pixel insets put the 1-px outline on pixel centres, 2 px in from the sides and 1 px
    // from the top and bottom.
    const QRectF box = QRectF(row).adjusted(2.5, 1.5, -2.5, -1.5);
    const int state = entry.displayState;
    // An idle row has no box; hover, shown and tiled rows each get their own outline and fill.
    if (state == kHoverState) {
        painter.setPen(QPen(WithAlpha(colours_.colour1, 90), 1));
        painter.setBrush(WithAlpha(colours_.colour3, 190));
        painter.drawRoundedRect(box, 4, 4);
    } else if (state == kShownState) {
        painter.setPen(QPen(WithAlpha(colours_.colour2, 200), 1));
        painter.setBrush(WithAlpha(colours_.colour2, 55));
        painter.drawRoundedRect(box, 4, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours_.colour2);
        // A shown row also gets a 3-px solid bar at its left edge, inset 3 px at the top and
        // bottom.
        painter.drawRoundedRect(QRectF(box.left() + 1.5, box.top() + 3, 3, box.height() - 6), 1.5,
                                1.5);
    } else if (IsTiledState(state)) {
        painter.setPen(QPen(WithAlpha(colours_.colour2, 170), 1, Qt::DashLine));
        painter.setBrush(WithAlpha(colours_.colour4, 150));
        painter.drawRoundedRect(box, 4, 4);
    }
    // The test is on the row's position in the view, so a header scrolled to the very top gets no
    // rule; a row with a box gets none either.
    if (entry.IsHeader() && row.top() > 0 && state == kIdleState) {
        // A faint rule above each group but the first.
        painter.setPen(QPen(WithAlpha(colours_.colour1, 60), 1));
        painter.drawLine(QPointF(4, row.top() + 0.5), QPointF(row.right() - 4, row.top() + 0.5));
    }
    // The icon is fetched for the screen's device pixel ratio, so it stays sharp on scaled
    // displays.
    painter.drawPixmap(placement.iconX, row.top() + kIconTop,
                       PickerIcon(entry.imageIndex, devicePixelRatioF()));

    int captionRight = row.right() - 4;
    if (IsTiledState(state)) {
        // The tile position in a badge at the right end.
        const QString number = QString::number(state - kFirstTileState + 1);
        QFont badgeFont = font();
        badgeFont.setBold(true);
        // One and a half points smaller than the panel font and bold, but never below 6 points.
        badgeFont.setPointSizeF(qMax(6.0, badgeFont.pointSizeF() - 1.5));
        const QFontMetrics badgeMetrics(badgeFont);
        // The badge is at least 16 px wide, or the text plus 8 px; it sits 6 px from the right
        // edge and 4 px from the top and bottom, and radii of half its height round it into a
        // pill.
        const int badgeWidth = qMax(16, badgeMetrics.horizontalAdvance(number) + 8);
        const QRectF badge(row.right() - 6 - badgeWidth, row.top() + 4, badgeWidth,
                           row.height() - 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours_.colour2);
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter.setFont(badgeFont);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(badge, Qt::AlignCenter, number);
        // The caption has to end 4 px before the badge.
        captionRight = int(badge.left()) - 4;
    }

    QFont captionFont = font();
    // Only chat rows with new text are bold; headers never are.
    captionFont.setBold(!entry.IsHeader() && entry.newText);
    painter.setFont(captionFont);
    const QFontMetrics metrics(captionFont);
    // The caption is cut to fit between captionX and captionRight, with a width clamped to 0 on a
    // very narrow panel.
    const QString caption = metrics.elidedText(entry.caption, Qt::ElideRight,
                                               qMax(0, captionRight - placement.captionX));
    // Transparent text: the row's look shows through.
    painter.setPen(colours_.text);
    // The baseline is 5 px plus the ascent below the row top.
    painter.drawText(QPoint(placement.captionX, row.top() + kCaptionTop + metrics.ascent()),
                     caption);
}

void TPickerpanel::mouseMoveEvent(QMouseEvent* event) {
    const int y = int(event->position().y());
    Guarded([&] {
        // A pointer over the spin strip counts as leaving the rows.
        if (y < RowsHeight())
            picker_.Surf(y);
        else
            picker_.PointerLeft();
    });
}

void TPickerpanel::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The position, Control state and button are read before Guarded, and Press receives all of
    // them.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const Qt::MouseButton button = event->button();
    Guarded([&] {
        // Presses in the strip are ignored here; the buttons there handle their own.
        if (at.y() < RowsHeight())
            picker_.Press(at.x(), at.y(), button, ctrl);
    });
}

void TPickerpanel::leaveEvent(QEvent*) {
    Guarded([this] { picker_.PointerLeft(); });
}

void TPickerpanel::resizeEvent(QResizeEvent*) {
    Guarded([this] {
        // The buttons are moved first, then the picker gets the new row-area height, and only
        // after that is ResetTop called.
        PlaceSpinButtons();
        picker_.SetViewHeight(RowsHeight());
        picker_.ResetTop();
    });
}

void TPickerpanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base class runs first; system colours are picked up again only while no custom palette
    // is in use.
    if (event->type() == QEvent::PaletteChange && !customColours_)
        colours_ = PickerPalette::System(palette());
}

} // namespace norvu
