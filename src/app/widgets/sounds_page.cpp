/*
 * Builds the Sounds settings page: a checkable list with one row per program event, buttons acting
 * on the current or selected rows, and the options for sound requests. Row n stands for event n,
 * so each change goes to EventSounds for that event, and ShowRow then redraws the row from the
 * stored link. ShowRow raises showing_ while it sets a tick, so the itemChanged handler ignores
 * ticks the page sets itself. Files come from a replaceable chooser, which is a modal open-file
 * dialog by default.
 */
#include "app/widgets/sounds_page.h"

#include "app/settings.h"
#include "automation/event_sounds.h"
#include "base/guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace norvu {

// The first entry accepts both kinds of file; the other two narrow the dialog to one kind.
const QString kSoundFileFilters = QStringLiteral("All Files (*.mid *.wav);;.Wav Files (*.wav);;"
                                                 ".MID Files (*.mid)");

namespace {

ProgramEventId EventOfRow(int row) {
    // The events with a sound come first, in the list's order.
    return static_cast<ProgramEventId>(row);
}

QCheckBox* BoundBox(const QString& caption, bool& value, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, parent,
                     [&value](bool on) { Guarded([&] { value = on; }); });
    return box;
}

} // namespace

SoundsPage::SoundsPage(EventSounds& sounds, SoundSettings& settings, QWidget* parent)
    : QWidget(parent), sounds_(sounds), settings_(settings),
      chooseFile_([this](const QString& title, const QString& folder, const QString& filters) {
          return QFileDialog::getOpenFileName(this, title, folder, filters);
      }) {
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int row = 0; row < kSoundRowCount; ++row) {
        auto* item = new QListWidgetItem(list_);
        // Rows are user-checkable so a tick can switch a link on or off; ShowRow sets each row's
        // text and tick from the stored link.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        ShowRow(row);
    }
    link_ = new QPushButton(QStringLiteral("Link event to a Sound"), this);
    unlink_ = new QPushButton(QStringLiteral("Unlink event from sound"), this);
    play_ = new QPushButton(QStringLiteral("Play this sound"), this);
    stop_ = new QPushButton(QStringLiteral("Stop all Sounds"), this);
    folder_ = new QPushButton(QStringLiteral("Specify /Sound Folder"), this);
    disable_ = new QPushButton(QStringLiteral("Disable all Sound Events"), this);
    disable_->setCheckable(true);
    // The button takes the stored state before its toggled connection exists, so setting it sends
    // nothing to EventSounds.
    disable_->setChecked(sounds_.AllSoundsDisabled());
    accept_ = BoundBox(QStringLiteral("Accept"), settings_.rAccept, this);
    private_ = BoundBox(QStringLiteral("Private"), settings_.rPrivate, this);
    ownSounds_ = new QComboBox(this);
    linkOwn_ = new QPushButton(QStringLiteral("Link our Sound"), this);
    // The button stays disabled until SetOwnSounds finds at least one existing file.
    linkOwn_->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0, 1, 3);
    layout->addWidget(link_, 1, 0);
    layout->addWidget(unlink_, 1, 1);
    layout->addWidget(play_, 1, 2);
    layout->addWidget(stop_, 2, 0);
    layout->addWidget(folder_, 2, 1);
    layout->addWidget(disable_, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("User Requests:"), this), 3, 0);
    layout->addWidget(accept_, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Your Requests go to:"), this), 4, 0);
    layout->addWidget(private_, 4, 1);
    layout->addWidget(new QLabel(QStringLiteral("Our Sounds:"), this), 5, 0);
    layout->addWidget(ownSounds_, 5, 1);
    layout->addWidget(linkOwn_, 5, 2);

    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        Guarded([&] {
            if (showing_)
                return;
            // The changed row names the event; the stored path is kept and only the link's on flag
            // is replaced.
            const ProgramEventId event = EventOfRow(list_->row(item));
            EventSoundLink link = sounds_.Link(event);
            link.on = item->checkState() == Qt::Checked;
            sounds_.SetLink(event, link);
        });
    });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([&] { PlaySelected(); }); });
    connect(link_, &QPushButton::clicked, this, [this] { Guarded([&] { Link(); }); });
    connect(unlink_, &QPushButton::clicked, this, [this] { Guarded([&] { Unlink(); }); });
    connect(play_, &QPushButton::clicked, this, [this] { Guarded([&] { PlaySelected(); }); });
    connect(stop_, &QPushButton::clicked, this, [this] { Guarded([&] { sounds_.StopAll(); }); });
    connect(folder_, &QPushButton::clicked, this,
            [this] { Guarded([&] { ChooseSoundFolder(); }); });
    connect(linkOwn_, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            // currentIndex is -1 when the combo box is empty, and then nothing is linked.
            if (ownSounds_->currentIndex() >= 0)
                LinkTo(QDir(ownSoundsFolder_).filePath(ownSounds_->currentText()));
        });
    });
    connect(disable_, &QPushButton::toggled, this,
            [this](bool down) { Guarded([&] { sounds_.SetAllSoundsDisabled(down); }); });
}

void SoundsPage::ShowRow(int row) {
    const ProgramEventId event = EventOfRow(row);
    const EventSoundLink& link = sounds_.Link(event);
    QString text = ProgramEventText(event);
    // A path of only spaces counts as no link, and the row shows the event text alone; otherwise
    // the text is the event text, " - ", then the path.
    if (!link.path.trimmed().isEmpty())
        text += QStringLiteral(" - ") + link.path;
    QListWidgetItem* item = list_->item(row);
    // Both setters emit itemChanged, so the flag brackets them both.
    showing_ = true;
    item->setText(text);
    item->setCheckState(link.on ? Qt::Checked : Qt::Unchecked);
    showing_ = false;
}

void SoundsPage::Link() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    const QString file =
        chooseFile_(QStringLiteral("Select Sound"), settings_.soundDialogPath, kSoundFileFilters);
    // Cancelling leaves both the link and the remembered dialog folder unchanged.
    if (file.isEmpty())
        return;
    // The next dialog opens in this file's folder.
    settings_.soundDialogPath = QFileInfo(file).absolutePath();
    LinkTo(file);
}

void SoundsPage::LinkTo(const QString& file) {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    const ProgramEventId event = EventOfRow(row);
    // The row keeps its tick.
    sounds_.SetLink(event, {sounds_.Link(event).on, file});
    ShowRow(row);
}

void SoundsPage::SetOwnSounds(const QString& folder, const QStringList& names) {
    ownSoundsFolder_ = folder;
    ownSounds_->clear();
    // Only those still there: the user may have deleted some.
    for (const QString& name : names)
        if (QFileInfo(QDir(folder).filePath(name)).isFile())
            ownSounds_->addItem(name);
    // The link button follows whether any name survived, so an empty or fully stale list disables
    // it.
    linkOwn_->setEnabled(ownSounds_->count() > 0);
}

void SoundsPage::Unlink() {
    const int row = list_->currentRow();
    if (row < 0)
        return;
    // The link is replaced by a default-constructed EventSoundLink, and ShowRow then shows
    // whatever that holds.
    sounds_.SetLink(EventOfRow(row), {});
    ShowRow(row);
}

void SoundsPage::PlaySelected() {
    // Every row is scanned, not only the current one, so each selected row with a path plays and
    // rows without a path are skipped.
    for (int row = 0; row < list_->count(); ++row) {
        const QString& path = sounds_.Link(EventOfRow(row)).path;
        if (list_->item(row)->isSelected() && !path.trimmed().isEmpty())
            sounds_.PlaySound(SoundInterruption::Interrupt, path);
    }
}

void SoundsPage::ChooseSoundFolder() {
    const QString file =
        chooseFile_(QStringLiteral("Select Path for /Sounds"), settings_.pDefaultSoundPath,
                    QStringLiteral("All Sound Files (*.mid *.wav);;.Wav Files (*.wav);;"
                                   ".MID Files (*.mid)"));
    // Only the chosen file's folder is kept, with a trailing slash, e.g. "/snd/a.wav" stores
    // "/snd/"; the file itself is not used.
    if (!file.isEmpty())
        settings_.pDefaultSoundPath = QFileInfo(file).absolutePath() + QLatin1Char('/');
}

} // namespace norvu
