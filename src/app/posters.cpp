/*
 * Reads poster images, whose last pixel row carries a palette, and tracks which poster the picker
 * shows. PosterChoice mirrors every change into MiscSettings: the switch goes into usePoster and a
 * successfully loaded name into lastPoster. Load is the one place that replaces poster_, and it
 * emits Changed each time it runs.
 */
#include "app/posters.h"

#include "app/settings.h"
#include "base/log_categories.h"
#include "base/status_history.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace norvu {

namespace {

// Pixel 0 of the last row is not read; pixels 1 to 4 give four colours, 5 the mode flag and 6 the
// text colour.
PickerPalette PaletteOfLastRow(const QImage& image) {
    const int row = image.height() - 1;
    const auto at = [&](int x) { return QColor(image.pixel(x, row)).toRgb(); };
    PickerPalette palette;
    palette.colour1 = at(1);
    palette.colour2 = at(2);
    palette.colour3 = at(3);
    palette.colour4 = at(4);
    // The mode is on only when pixel 5's RGB is pure white; alpha is masked off.
    palette.otherMode = (image.pixel(5, row) & 0xFFFFFF) == 0xFFFFFF;
    palette.text = at(6);
    return palette;
}

// Names come from the settings file too: only a plain file name of the folder counts.
bool IsPlainName(const QString& name) {
    // Rejects "/", "." and "..", so a name can only reach a file directly inside folder_.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

std::optional<PosterImage> ReadPoster(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        qCDebug(LogApp) << "poster" << path << "unreadable:" << reader.errorString();
        return std::nullopt;
    }
    // A width of at least 7 ensures pixels 1 to 6 exist on the palette row.
    if (image.width() < kMinPosterWidth) {
        qCDebug(LogApp) << "poster" << path << "too narrow for its palette:" << image.width();
        return std::nullopt;
    }
    PosterImage poster;
    poster.palette = PaletteOfLastRow(image);
    // For a one-pixel-high poster the picture stays a null QImage.
    if (image.height() > 1)
        poster.picture = image.copy(0, 0, image.width(), image.height() - 1);
    return poster;
}

PosterChoice::PosterChoice(QString folder, StatusHistory& status, MiscSettings& settings,
                           QObject* parent)
    : QObject(parent), folder_(std::move(folder)), status_(status), settings_(settings) {}

void PosterChoice::Start() {
    // The "Don't use a Poster" switch is kept in the usePoster setting.
    dontUse_ = settings_.usePoster;
    Load(dontUse_ ? kNoPosterName : settings_.lastPoster);
    // What shut-down stores: the poster shown in this run, empty while there is none.
    settings_.lastPoster = currentPoster_;
}

bool PosterChoice::Load(const QString& name) {
    // The old poster is dropped first, so a failed load leaves no poster at all.
    poster_.reset();
    if (!name.isEmpty() && name != kNoPosterName) {
        const QString path = folder_ + name;
        if (IsPlainName(name) && QFileInfo(path).isFile())
            poster_ = ReadPoster(path);
        else
            status_.AddStatus(QStringLiteral("Can't find tile proper tile ") + name);
    }
    // On failure currentPoster_ keeps the name previously shown.
    if (poster_) {
        currentPoster_ = name;
        settings_.lastPoster = name;
    }
    emit Changed();
    return poster_.has_value();
}

QStringList PosterChoice::List() const {
    return QDir(folder_).entryList({QStringLiteral("*.bmp")}, QDir::Files,
                                   QDir::Name | QDir::IgnoreCase);
}

QString PosterChoice::ListSelection(const QStringList& listed) const {
    if (listed.contains(currentPoster_))
        return currentPoster_;
    // QStringList::value returns an empty string for an empty list.
    return listed.value(0);
}

void PosterChoice::ClickPoster(const QString& name) {
    // A click on the poster already shown does not read the file again.
    if (dontUse_ || (Loaded() && name == currentPoster_))
        return;
    Load(name);
}

QString PosterChoice::SwitchDontUse(bool on, const QStringList& listed) {
    dontUse_ = on;
    settings_.usePoster = on;
    // The selection is taken before loading, so with the switch off, the entry the list selects is
    // the one loaded.
    const QString selection = ListSelection(listed);
    if (on)
        Load(kNoPosterName);
    else if (!selection.isEmpty())
        Load(selection);
    return selection;
}

} // namespace norvu
