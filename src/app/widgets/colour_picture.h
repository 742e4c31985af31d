#pragma once

#include <QImage>
#include <QWidget>

namespace norvu {

// The colour a picture of that size shows at a point: the hues from left to right, white at
// the top through the full hue to black at the bottom, and a strip of greys on the right.
QColor ColourPictureColour(const QSize& size, const QPoint& at);

// A picture of colours to pick from: pressing takes the colour under the pointer, and
// dragging with the left button held keeps taking it until the button is released.
class ColourPicture : public QWidget {
    Q_OBJECT
public:
    explicit ColourPicture(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(240, 120); }
    QSize minimumSizeHint() const override { return QSize(96, 48); }

signals:
    void Picked(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PickAt(const QPoint& at);

    QImage picture_;
    bool picking_ = false;
};

} // namespace norvu
