#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QListWidget;
class QListWidgetItem;

namespace norvu {

class ColourPicture;
class PosterChoice;
struct MiscSettings;

// The "Misc" settings page: the poster behind the picker ("Select a Poster", the files of
// the posters folder and "Don't use a Poster") and the colour of the tile frame ("Select a
// TileFrame Color", a picture to pick from and a sample), and the "Desktop notifications"
// switch. The frame colour and the switch go into the settings as they change.
class MiscPage : public QWidget {
    Q_OBJECT
public:
    MiscPage(PosterChoice& posters, MiscSettings& settings, QWidget* parent = nullptr);

    QListWidget* PosterList() const { return list_; }
    QCheckBox* DontUsePoster() const { return dontUse_; }
    QCheckBox* DesktopNotifications() const { return notifications_; }
    ColourPicture* FramePicture() const { return picture_; }
    QColor FrameSample() const;

    // Reads the posters folder again, keeping the poster shown selected.
    void RefreshList();

signals:
    void TileFrameColorPicked(const QColor& colour);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Select(const QString& name);
    void ShowSample(const QColor& colour);
    QStringList Listed() const;

    PosterChoice& posters_;
    MiscSettings& settings_;
    QListWidget* list_;
    QCheckBox* dontUse_;
    ColourPicture* picture_;
    QFrame* sample_;
    QCheckBox* notifications_;
};

} // namespace norvu
