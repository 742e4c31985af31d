/*
 * Builds the Misc settings page from three parts: a poster list with a "Don't use" switch, a tile
 * frame colour picker with a sample square, and a desktop notifications switch. Poster picks go to
 * PosterChoice, which also decides which name the list should select. The page only mirrors that
 * answer, with the list's signals blocked, so re-selecting never counts as a new pick. Colour and
 * notification changes are written into MiscSettings as they happen, and the poster list is reread
 * each time the page is shown.
 */
#include "app/widgets/misc_page.h"

#include "app/posters.h"
#include "app/settings.h"
#include "app/widgets/colour_picture.h"
#include "base/guard.h"
#include "chat/chat_theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace norvu {

MiscPage::MiscPage(PosterChoice& posters, MiscSettings& settings, QWidget* parent)
    : QWidget(parent), posters_(posters), settings_(settings) {
    auto* posterBox = new QGroupBox(QStringLiteral("Select a Poster"), this);
    list_ = new QListWidget(posterBox);
    list_->setObjectName(QStringLiteral("posterlist"));
    dontUse_ = new QCheckBox(QStringLiteral("Don't use a Poster"), posterBox);
    dontUse_->setObjectName(QStringLiteral("dontuseposter"));
    // The box starts in PosterChoice's state; its clicked connection is made later, so this sends
    // nothing back.
    dontUse_->setChecked(posters_.DontUse());
    auto* posterLayout = new QVBoxLayout(posterBox);
    posterLayout->addWidget(list_);
    posterLayout->addWidget(dontUse_);

    auto* frameBox = new QGroupBox(QStringLiteral("Select a TileFrame Color"), this);
    picture_ = new ColourPicture(frameBox);
    sample_ = new QFrame(frameBox);
    sample_->setObjectName(QStringLiteral("tileframesample"));
    sample_->setFrameShape(QFrame::Box);
    sample_->setAutoFillBackground(true);
    sample_->setFixedSize(48, 48);
    auto* frameLayout = new QHBoxLayout(frameBox);
    frameLayout->addWidget(picture_, 1);
    frameLayout->addWidget(sample_, 0, Qt::AlignTop);
    // The sample starts at the stored colour; FrameSample reads it back from the sample's palette,
    // not from the settings.
    ShowSample(ToQColor(settings_.tileFrameColor));

    notifications_ = new QCheckBox(QStringLiteral("Desktop notifications"), this);
    notifications_->setObjectName(QStringLiteral("desktopnotifications"));
    notifications_->setToolTip(
        QStringLiteral("Private messages, DCC offers and channel lines naming you are shown "
                       "on the desktop while the window is in the background."));
    notifications_->setChecked(settings_.desktopNotifications);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(posterBox, 1);
    layout->addWidget(frameBox);
    layout->addWidget(notifications_);
    // The list is filled before its signals are connected, and RefreshList blocks them anyway, so
    // the initial selection sends no pick.
    RefreshList();

    // Selecting by keys is picking as much as clicking; a click on the entry already
    // current is seen only by itemClicked.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        Guarded([&] {
            if (item)
                posters_.ClickPoster(item->text());
        });
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Guarded([&] { posters_.ClickPoster(item->text()); });
    });
    // clicked, unlike toggled, fires only for the user's click. SwitchDontUse gets the names now
    // listed, and the name it returns becomes the selected row.
    connect(dontUse_, &QCheckBox::clicked, this,
            [this](bool on) { Guarded([&] { Select(posters_.SwitchDontUse(on, Listed())); }); });
    connect(notifications_, &QCheckBox::toggled, this,
            [this](bool on) { Guarded([&] { settings_.desktopNotifications = on; }); });
    connect(picture_, &ColourPicture::Picked, this, [this](const QColor& colour) {
        Guarded([&] {
            // Only red, green and blue are stored; any alpha in the picked colour is dropped.
            settings_.tileFrameColor = Rgb(colour.red(), colour.green(), colour.blue());
            ShowSample(colour);
            emit TileFrameColorPicked(colour);
        });
    });
}

QColor MiscPage::FrameSample() const {
    return sample_->palette().color(QPalette::Window);
}

// The sample is coloured through its Window role, which autoFillBackground paints.
void MiscPage::ShowSample(const QColor& colour) {
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::Window, colour);
    sample_->setPalette(palette);
}

// These are the names in row order as last refreshed, which can differ from the folder if files
// changed since.
QStringList MiscPage::Listed() const {
    QStringList names;
    for (int row = 0; row < list_->count(); ++row)
        names << list_->item(row)->text();
    return names;
}

void MiscPage::RefreshList() {
    // Blocking stops clearing and refilling from emitting currentItemChanged, which would hand
    // each new current entry to ClickPoster.
    const QSignalBlocker blocker(list_);
    list_->clear();
    const QStringList names = posters_.List();
    list_->addItems(names);
    // ListSelection receives the fresh names, so it chooses among what is actually listed.
    Select(posters_.ListSelection(names));
}

void MiscPage::Select(const QString& name) {
    const QSignalBlocker blocker(list_);
    const QList<QListWidgetItem*> found = list_->findItems(name, Qt::MatchExactly);
    // value(0) yields null when the name is not listed, which leaves the list with no current
    // entry rather than a stale one.
    list_->setCurrentItem(found.value(0));
}

void MiscPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Posters dropped into the folder meanwhile show up.
    Guarded([this] { RefreshList(); });
}

} // namespace norvu
