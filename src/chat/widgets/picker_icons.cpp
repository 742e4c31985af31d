/*
 * Paints the picker's icons with vector shapes and caches the results in Qt's pixmap cache.
 * PickerIcon builds a key from the image index and the device pixel ratio, returns a cached pixmap
 * when there is one, and otherwise makes a transparent square of device pixels whose ratio is set
 * so that painting happens in 16 by 16 logical units. PainterFor picks the drawing function for
 * the index, and each draws into those units with the shared colours and the hash, person and bolt
 * helpers.
 */
#include "chat/widgets/picker_icons.h"

#include "chat/tpickeritem.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <cmath>

namespace norvu {

namespace {

constexpr int kIconSize = 16;

const QColor kChannelBlue(0x2f, 0x6f, 0xb3);
const QColor kPrivateGreen(0x2e, 0x8b, 0x57);
const QColor kDccOrange(0xd9, 0x82, 0x2b);
const QColor kGearGrey(0x5b, 0x6b, 0x7f);
const QColor kFolderYellow(0xe8, 0xb0, 0x30);

// Positions are fractions of the box: two strokes leaning left towards the bottom and two cross
// strokes at 34% and 66% of the height. For the box (3, 3, 10, 10) the first stroke runs from (7,
// 3.8) to (6, 12.2).
void DrawHash(QPainter& p, const QRectF& box, const QColor& colour, qreal width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal x = box.x();
    const qreal y = box.y();
    p.drawLine(QPointF(x + w * 0.40, y + h * 0.08), QPointF(x + w * 0.30, y + h * 0.92));
    p.drawLine(QPointF(x + w * 0.72, y + h * 0.08), QPointF(x + w * 0.62, y + h * 0.92));
    p.drawLine(QPointF(x + w * 0.10, y + h * 0.34), QPointF(x + w * 0.92, y + h * 0.34));
    p.drawLine(QPointF(x + w * 0.06, y + h * 0.66), QPointF(x + w * 0.88, y + h * 0.66));
}

// Head and shoulders, centred on cx.
void DrawPerson(QPainter& p, qreal cx, qreal top, qreal scale, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The head has radius 2.9 × scale; the body is a closed curve from the base at 14.5 × scale up
    // to 8.0 × scale. With scale 1 and top 1 the base lies at 15.5, inside the 16-unit icon.
    p.drawEllipse(QPointF(cx, top + 3.4 * scale), 2.9 * scale, 2.9 * scale);
    QPainterPath body;
    const qreal base = top + 14.5 * scale;
    body.moveTo(cx - 5.5 * scale, base);
    body.cubicTo(cx - 5.5 * scale, top + 8.0 * scale, cx + 5.5 * scale, top + 8.0 * scale,
                 cx + 5.5 * scale, base);
    body.closeSubpath();
    p.drawPath(body);
}

// A six-corner zigzag, every point a fraction of the box, from the top at 62% of the width down to
// the tip at 34%.
QPainterPath Bolt(const QRectF& box) {
    const qreal x = box.x();
    const qreal y = box.y();
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath bolt;
    bolt.moveTo(x + w * 0.62, y);
    bolt.lineTo(x + w * 0.12, y + h * 0.58);
    bolt.lineTo(x + w * 0.46, y + h * 0.58);
    bolt.lineTo(x + w * 0.34, y + h);
    bolt.lineTo(x + w * 0.88, y + h * 0.40);
    bolt.lineTo(x + w * 0.54, y + h * 0.40);
    bolt.closeSubpath();
    return bolt;
}

void DrawSettings(QPainter& p) {
    const QPointF centre(8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(kGearGrey);
    for (int tooth = 0; tooth < 8; ++tooth) {
        // save and restore make each tooth's rotation start from the unrotated painter; without
        // them the 45° turns would add up.
        p.save();
        p.translate(centre);
        p.rotate(45.0 * tooth);
        // Each tooth reaches from 7.6 to 3.6 units out from the centre, so it overlaps the wheel
        // of radius 5.4 and stays inside the icon.
        p.drawRoundedRect(QRectF(-1.6, -7.6, 3.2, 4.0), 0.8, 0.8);
        p.restore();
    }
    QPainterPath wheel;
    wheel.addEllipse(centre, 5.4, 5.4);
    QPainterPath hole;
    hole.addEllipse(centre, 2.2, 2.2);
    // The hole is cut out of the path, so the transparent background shows through it.
    p.drawPath(wheel.subtracted(hole));
}

void DrawPublicHeader(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kChannelBlue);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    DrawHash(p, QRectF(3, 3, 10, 10), Qt::white, 1.6);
}

void DrawChannel(QPainter& p) {
    DrawHash(p, QRectF(1.5, 1.5, 13, 13), kChannelBlue, 1.8);
}

void DrawPrivateHeader(QPainter& p) {
    // The back figure is drawn first, smaller and lighter, so the front one covers part of it.
    DrawPerson(p, 10.8, 1.0, 0.85, kPrivateGreen.lighter(135));
    DrawPerson(p, 6.0, 2.2, 0.95, kPrivateGreen);
}

void DrawPrivate(QPainter& p) {
    DrawPerson(p, 8.0, 1.0, 1.0, kPrivateGreen);
}

void DrawDccHeader(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDccOrange);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Qt::white);
    p.drawPath(Bolt(QRectF(4, 2.5, 8, 11)));
}

void DrawDcc(QPainter& p) {
    p.setPen(QPen(kDccOrange.darker(125), 0.8));
    p.setBrush(kDccOrange);
    p.drawPath(Bolt(QRectF(3, 0.8, 10, 14.4)));
}

void DrawFiles(QPainter& p) {
    p.setPen(Qt::NoPen);
    // The folder's back with its tab in a darker yellow, then the lighter front laid over it.
    p.setBrush(kFolderYellow.darker(118));
    QPainterPath back;
    back.moveTo(1, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(15, 5);
    back.lineTo(15, 14);
    back.lineTo(1, 14);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kFolderYellow);
    p.drawRoundedRect(QRectF(1, 6.5, 14, 7.5), 1.2, 1.2);
}

void DrawUnknown(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGearGrey);
    p.drawEllipse(QPointF(8, 8), 3, 3);
}

using IconPainter = void (*)(QPainter&);

IconPainter PainterFor(int imageIndex) {
    // Built once, at the first call; an index missing from the table gets the grey dot.
    static const QHash<int, IconPainter> kPainters = {
        {kSettingsImage, &DrawSettings},       {kPublicChatImage, &DrawPublicHeader},
        {kChannelChatImage, &DrawChannel},     {kPrivateChatImage, &DrawPrivateHeader},
        {kPrivateChatItemImage, &DrawPrivate}, {kDccChatImage, &DrawDccHeader},
        {kDccChatItemImage, &DrawDcc},         {kFilesImage, &DrawFiles},
    };
    return kPainters.value(imageIndex, &DrawUnknown);
}

} // namespace

QPixmap PickerIcon(int imageIndex, qreal devicePixelRatio) {
    // Qt's pixmap cache goes with the application; a static cache would outlive it.
    const QString key = QStringLiteral("norvu-picker-%1-%2")
                            .arg(imageIndex)
                            .arg(std::lround(devicePixelRatio * 100));
    QPixmap icon;
    if (QPixmapCache::find(key, &icon))
        return icon;
    // Device pixels, rounded up: 16 × 1.5 = 24 and 16 × 1.25 = 20.
    const int side = int(std::ceil(kIconSize * devicePixelRatio));
    icon = QPixmap(side, side);
    icon.setDevicePixelRatio(devicePixelRatio);
    // The new pixmap's content is undefined until filled, so it is cleared before painting.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    PainterFor(imageIndex)(painter);
    // Painting is finished before the pixmap is cached and returned.
    painter.end();
    QPixmapCache::insert(key, icon);
    return icon;
}

} // namespace norvu
