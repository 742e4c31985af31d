#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;

namespace norvu {

class ChatPicker;
struct Tpickeritem;

// The right-hand part of the main window: a top strip naming what is shown, and below it
// the page of the entry selected in the picker, or the panes of the tiled chats with the
// tile frame around the one the pointer rests on in the picker.
class ChatArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopStripHeight = 26;

    explicit ChatArea(ChatPicker& picker, QWidget* parent = nullptr);

    // The page a group header shows, by registry key ("Settings", "Filest", ...). The area
    // takes the page over.
    void SetHeaderPage(const QString& key, QWidget* page);
    QWidget* HeaderPage(const QString& key) const;
    // The page of an entry: its header page or its chat window; null when it has none.
    QWidget* PageOf(const Tpickeritem& entry) const;

    // The colour of the four frame lines (they start out yellow).
    void SetTileFrameColor(const QColor& colour);
    QColor TileFrameColor() const { return frameColour_; }
    bool TileFrameVisible() const;
    // The frame lines: left, top, right, bottom.
    QRect TileFrameRect() const;

    QLabel* TopStrip() const { return topStrip_; }
    // Where the pages go (the area below the top strip).
    QWidget* PageBox() const { return pageBox_; }

    // Shows the selected page or places the tiled panes.
    void TileLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceFrame();
    void AdoptPage(QWidget* page);
    void FocusChat(const Tpickeritem& chat);

    ChatPicker& picker_;
    QLabel* topStrip_ = nullptr;
    QWidget* pageBox_ = nullptr;
    QHash<QString, QPointer<QWidget>> headerPages_;
    std::array<QWidget*, 4> frame_{};
    QColor frameColour_ = Qt::yellow;
};

} // namespace norvu
