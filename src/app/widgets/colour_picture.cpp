/*
 * Paints a field of hues, lightnesses and greys, and reports the colour under the pointer.
 * ColourPictureColour is the one mapping used both to fill the cached image on each resize and to
 * answer a pick, so the colour emitted is the colour of the pixel shown. picking_ is set on press
 * and cleared on release; moves emit only while it is set and the left button is held.
 */
#include "app/widgets/colour_picture.h"

#include "base/guard.h"

#include <QMouseEvent>
#include <QPainter>

namespace norvu {

QColor ColourPictureColour(const QSize& size, const QPoint& at) {
    // Example: width 240 gives greyWidth 30 and hueWidth 210, so x from 210 to 239 is grey and x
    // 105 is hue 0.5; qMax keeps both at least 1, so no division is by zero.
    const int greyWidth = qMax(1, size.width() / 8);
    const int hueWidth = qMax(1, size.width() - greyWidth);
    const int x = qBound(0, at.x(), size.width() - 1);
    const int y = qBound(0, at.y(), size.height() - 1);
    // Both ends are reached: white on the first row, black on the last.
    const qreal lightness = size.height() > 1 ? 1.0 - qreal(y) / (size.height() - 1) : 0.5;
    // Eight bits a channel, as the colour is stored: what is picked is what comes back.
    if (x >= hueWidth)
        return QColor(QColor::fromRgbF(lightness, lightness, lightness).rgb());
    return QColor(QColor::fromHslF(qreal(x) / hueWidth, 1.0, lightness).rgb());
}

ColourPicture::ColourPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("colourpicture"));
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Every pixel goes through ColourPictureColour, so the work grows with the area and is repeated on
// each resize.
void ColourPicture::resizeEvent(QResizeEvent*) {
    Guarded([this] {
        picture_ = QImage(size(), QImage::Format_RGB32);
        for (int y = 0; y < picture_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
            for (int x = 0; x < picture_.width(); ++x)
                line[x] = ColourPictureColour(size(), QPoint(x, y)).rgb();
        }
    });
}

void ColourPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void ColourPicture::PickAt(const QPoint& at) {
    Guarded([&] { emit Picked(ColourPictureColour(size(), at)); });
}

void ColourPicture::mousePressEvent(QMouseEvent* event) {
    // Any button picks on press; only drags with the left button held keep picking.
    picking_ = true;
    PickAt(event->position().toPoint());
}

void ColourPicture::mouseMoveEvent(QMouseEvent* event) {
    if (picking_ && event->buttons().testFlag(Qt::LeftButton))
        PickAt(event->position().toPoint());
}

void ColourPicture::mouseReleaseEvent(QMouseEvent*) {
    picking_ = false;
}

} // namespace norvu
