#pragma once

#include "chat/picker_palette.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <optional>

namespace norvu {

class StatusHistory;
struct MiscSettings;

// The built-in name that stands for no poster; it is never a file of the posters folder.
inline const QString kNoPosterName = QStringLiteral("fl2xfvc.dcm");
// Pixels 1 to 6 of the last row are the palette.
inline constexpr int kMinPosterWidth = 7;

// A poster file read: the picture above its last pixel row (null for a poster one pixel
// high) and the palette that row carries.
struct PosterImage {
    QImage picture;
    PickerPalette palette;
};

// Reads a poster; nothing for anything but a regular, readable image file at least
// kMinPosterWidth pixels wide. Qt's image allocation limit stays in force.
std::optional<PosterImage> ReadPoster(const QString& path);

// The picture behind the picker, chosen among the files of the posters folder, and the
// "Don't use a Poster" switch. The choice goes into the MISC settings as it changes, so
// shut-down stores the poster shown and the switch.
class PosterChoice : public QObject {
    Q_OBJECT
public:
    // folder ends in "/".
    PosterChoice(QString folder, StatusHistory& status, MiscSettings& settings,
                 QObject* parent = nullptr);

    // Start-up: the blank when "Don't use a Poster" is on, else the last poster shown.
    void Start();
    // Shows the poster of that name; a missing or unreadable one leaves the system's
    // colours and no picture. Returns whether a poster is shown.
    bool Load(const QString& name);

    // The poster files (*.bmp, in any case) by name.
    QStringList List() const;
    // The entry of listed to select: the poster shown, else the first; empty for none.
    QString ListSelection(const QStringList& listed) const;

    // A poster picked in the list: shown unless "Don't use a Poster" is on.
    void ClickPoster(const QString& name);
    // "Don't use a Poster" switched. listed: the list as shown, without a selection when
    // it is empty. Returns the entry the list now selects.
    QString SwitchDontUse(bool on, const QStringList& listed);

    bool DontUse() const { return dontUse_; }
    bool Loaded() const { return poster_.has_value(); }
    // The name of the poster last shown; empty until one is.
    const QString& CurrentPoster() const { return currentPoster_; }
    // The picture and palette shown; nothing without a poster.
    const std::optional<PosterImage>& Shown() const { return poster_; }

signals:
    // What the picker shows has changed.
    void Changed();

private:
    QString folder_;
    StatusHistory& status_;
    MiscSettings& settings_;
    std::optional<PosterImage> poster_;
    QString currentPoster_;
    bool dontUse_ = false;
};

} // namespace norvu
