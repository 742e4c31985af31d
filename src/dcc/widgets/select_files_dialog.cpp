#include "dcc/widgets/select_files_dialog.h"

#include "base/guard.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace norvu {

namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Linux has no drive letters. The places a Linux user starts from stand in for them: the
// home folder, the root of the file system, and the disks and media mounted where desktops
// put them (/media, /run/media, /mnt); system mounts (/proc, /run, /dev...) are left out.
QList<std::pair<QString, QString>> Places() {
    QList<std::pair<QString, QString>> places;
    places.append({QStringLiteral("Home (%1)").arg(QDir::homePath()), WithSlash(QDir::homePath())});
    places.append({QStringLiteral("File System (/)"), QStringLiteral("/")});
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady())
            continue;
        if (!root.startsWith(QLatin1String("/media/")) &&
            !root.startsWith(QLatin1String("/run/media/")) &&
            !root.startsWith(QLatin1String("/mnt/")))
            continue;
        const QString name = volume.displayName().isEmpty() ? root : volume.displayName();
        places.append({QStringLiteral("%1 (%2)").arg(name, root), WithSlash(root)});
    }
    return places;
}

// One nickname: a blank or comma would name more targets, and a leading "#" or "&" a
// channel, which would offer the files to everyone in it.
const QRegularExpression& NickPattern() {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[^\\s,#&\\x00-\\x1f\\x7f][^\\s,\\x00-\\x1f\\x7f]*")));
    return pattern;
}

} // namespace

const QList<SelectFilesDialog::FileType>& SelectFilesDialog::FileTypes() {
    static const QList<FileType> types = {
        {"All files (*.*)", "*.*"},
        {".JPG - Graphic File ", "*.jpg"},
        {".GIF - Graphic File", "*.gif"},
        {".BMP - Graphic File", "*.bmp"},
        {".PCX - Graphic File", "*.pcx"},
        {".EXE - Executable Files", "*.exe"},
        {".ZIP - Compressed Files", "*.zip"},
        {".ARJ -Compressed Files", "*.arj"},
        {".RAR - Compressed Files", "*.rar"},
        {".TXT - Text Files", "*.txt"},
        {".NTH - NorvuIRC Theme File", "*.nth"},
    };
    return types;
}

SelectFilesDialog::SelectFilesDialog(LastFilesToSend& last, Send send, QWidget* parent)
    : QDialog(parent), last_(last), onSend_(std::move(send)) {
    setObjectName(QStringLiteral("selectfiles"));
    setWindowTitle(QStringLiteral("Select Files for DCC Send"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Send these Files to"), this));
    nick_ = new QLineEdit(last.nick, this);
    nick_->setValidator(new QRegularExpressionValidator(NickPattern(), nick_));
    nick_->setObjectName(QStringLiteral("sendnick"));
    layout->addWidget(nick_);

    auto* grid = new QGridLayout;
    places_ = new QComboBox(this);
    // Mount names can be long; they must not widen the dialog.
    places_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    places_->setMinimumContentsLength(16);
    for (const auto& [caption, root] : Places())
        places_->addItem(caption, root);
    folderField_ = new QLineEdit(this);
    folderField_->setObjectName(QStringLiteral("sendfolder"));
    folders_ = new QListWidget(this);
    types_ = new QComboBox(this);
    for (const FileType& type : FileTypes())
        types_->addItem(QString::fromLatin1(type.caption), QString::fromLatin1(type.pattern));
    files_ = new QListWidget(this);
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(new QLabel(QStringLiteral("Folder:"), this), 0, 0);
    grid->addWidget(folderField_, 1, 0);
    grid->addWidget(folders_, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Place:"), this), 3, 0);
    grid->addWidget(places_, 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("Files:"), this), 0, 1);
    grid->addWidget(files_, 1, 1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Type:"), this), 3, 1);
    grid->addWidget(types_, 4, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid, 1);

    count_ = new QLabel(this);
    layout->addWidget(count_);
    auto* buttons = new QHBoxLayout;
    send_ = new QPushButton(QStringLiteral("Send"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch(1);
    buttons->addWidget(send_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    send_->setDefault(true);

    connect(places_, &QComboBox::activated, this, [this](int index) {
        Guarded([&] { OpenFolder(places_->itemData(index).toString()); });
    });
    // Enter in the folder field or list opens a folder; taken here, before the dialog sees
    // it, or it would press "Send" as well.
    folderField_->installEventFilter(this);
    folders_->installEventFilter(this);
    connect(folders_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        Guarded([&] { OpenFolder(QDir(folder_).filePath(item->text())); });
    });
    connect(types_, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([&] { ListFiles(); }); });
    connect(files_, &QListWidget::itemSelectionChanged, this,
            [this] { Guarded([&] { UpdateCount(); }); });
    connect(send_, &QPushButton::clicked, this, [this] { Guarded([&] { SendChosen(); }); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The last folder, unless it went away meanwhile; then the home folder.
    if (last.folder.isEmpty() || !OpenFolder(last.folder))
        OpenFolder(QDir::homePath());
    if (nick_->text().isEmpty())
        nick_->setFocus();
    else
        files_->setFocus();
}

bool SelectFilesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    Guarded([&] {
        if (watched == folderField_) {
            // A folder that cannot be shown leaves the field as typed, to be corrected.
            OpenFolder(QDir::fromNativeSeparators(folderField_->text().trimmed()));
        } else if (watched == folders_ && folders_->currentItem()) {
            OpenFolder(QDir(folder_).filePath(folders_->currentItem()->text()));
        }
    });
    return watched == folderField_ || watched == folders_;
}

bool SelectFilesDialog::OpenFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable())
        return false;
    folder_ = WithSlash(QDir::cleanPath(info.absoluteFilePath()));
    ListFolder();
    return true;
}

void SelectFilesDialog::ListFolder() {
    folderField_->setText(folder_);
    ChoosePlaceOf(folder_);
    folders_->clear();
    const QDir dir(folder_);
    if (!dir.isRoot())
        folders_->addItem(QStringLiteral(".."));
    // Hidden folders and files stay out, as in other Linux file choosers; a hidden folder
    // typed into the folder field still opens.
    folders_->addItems(
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    ListFiles();
}

void SelectFilesDialog::ListFiles() {
    QString pattern = types_->currentData().toString();
    // "*.*" means every file, also those without a dot, as it does where the pattern comes from.
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    files_->clear();
    // Regular files only: without QDir::System, FIFOs, sockets, devices and broken links stay
    // out, so nothing is offered that would block when opened for sending.
    const QFileInfoList entries = QDir(folder_).entryInfoList(
        {pattern}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        if (entry.isFile())
            files_->addItem(entry.fileName());
    UpdateCount();
}

void SelectFilesDialog::UpdateCount() {
    count_->setText(QString::number(files_->selectedItems().size()) +
                    QStringLiteral(" files selected."));
}

void SelectFilesDialog::ChoosePlaceOf(const QString& folder) {
    // The place the folder lies in: the one with the longest root that holds it.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < places_->count(); ++i) {
        const QString root = places_->itemData(i).toString();
        if (folder.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    places_->setCurrentIndex(best);
}

void SelectFilesDialog::SendChosen() {
    FilesToSend chosen{nick_->text().trimmed(), folder_, {}};
    // Set from outside the field (or pasted past its check), so checked again.
    if (!NickPattern().match(chosen.nick).hasMatch()) {
        reject();
        return;
    }
    for (int i = 0; i < files_->count(); ++i) {
        QListWidgetItem* item = files_->item(i);
        // Checked again: a file may have been replaced by something else since it was listed.
        if (item->isSelected() && QFileInfo(QDir(folder_).filePath(item->text())).isFile())
            chosen.files.append(item->text());
    }
    last_ = {chosen.nick, chosen.folder};
    const Send send = onSend_;
    accept();
    if (send)
        send(chosen);
}

SelectFilesDialog* AskFilesToSend(QWidget* window, LastFilesToSend& last,
                                  SelectFilesDialog::Send send) {
    auto* dialog = new SelectFilesDialog(last, std::move(send), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    return dialog;
}

} // namespace norvu
