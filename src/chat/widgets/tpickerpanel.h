#pragma once

#include "chat/picker_palette.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

class QToolButton;

namespace norvu {

class ChatPicker;
struct Tpickeritem;

// The column on the left of the main window: the group headers and the open chats, drawn
// row by row (22 pixels each) in one of four looks (idle, under the pointer, shown, tiled),
// with the spin buttons at its foot. The behaviour lives in ChatPicker; this draws it and
// hands it the pointer.
class TPickerpanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinBarHeight = 22;

    explicit TPickerpanel(ChatPicker& picker, QWidget* parent = nullptr);

    ChatPicker& Picker() const { return picker_; }
    QToolButton* UpButton() const { return upButton_; }
    QToolButton* DownButton() const { return downButton_; }
    // The height the rows are drawn in (above the spin buttons).
    int RowsHeight() const;
    // A background picture (a poster) with its palette; without a palette the system's
    // colours and no picture. A poster may bring a palette and no picture.
    void SetBackground(const QPixmap& picture, const std::optional<PickerPalette>& palette);
    const PickerPalette& Colours() const { return colours_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintRow(QPainter& painter, const Tpickeritem& entry, const QRect& row);
    void PlaceSpinButtons();
    void PaintBackground(QPainter& painter);

    ChatPicker& picker_;
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
    QPixmap background_;
    PickerPalette colours_;
    bool customColours_ = false;
};

} // namespace norvu
