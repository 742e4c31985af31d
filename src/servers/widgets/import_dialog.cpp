/*
 * Runs the Import dialog: the user picks a client from the list and a folder from a file-system
 * tree rooted at one of a few places, and Import Now reads that folder with ReadImport. folder_
 * holds the chosen path and is set both when a place is selected and when a folder is clicked. A
 * successful read is handed to apply_, the progress bar is filled and Import Now is disabled, so
 * one dialog imports at most once; a failed read only changes the label and resets the bar.
 */
#include "servers/widgets/import_dialog.h"

#include "base/guard.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace norvu {

namespace {
// Where a Linux user's other clients keep their folders: the home folder (dot folders
// included), the C: drive of the default Wine prefix when there is one (a Windows client
// run under Wine), and the whole file system.
QList<std::pair<QString, QString>> FolderPlaces() {
    const QString home = QDir::homePath();
    QList<std::pair<QString, QString>> places{{QStringLiteral("Home"), home}};
    const QString wine = home + QStringLiteral("/.wine/drive_c");
    // The Wine entry appears only when that folder exists, so the place indexes are not fixed.
    if (QFileInfo(wine).isDir())
        places.append({QStringLiteral("Wine drive C:"), wine});
    places.append({QStringLiteral("File system"), QStringLiteral("/")});
    return places;
}
} // namespace

ImportDialog::ImportDialog(Apply apply, QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)), clients_(new QListWidget(this)),
      places_(new QComboBox(this)), model_(new QFileSystemModel(this)),
      folders_(new QTreeView(this)), folderLabel_(new QLabel(this)),
      progress_(new QProgressBar(this)), importNow_(new QPushButton("Import Now", this)),
      close_(new QPushButton("Close", this)) {
    setWindowTitle(QStringLiteral("Import"));
    setModal(true);
    for (const ImportClient& client : ImportClients())
        clients_->addItem(client.name);
    // Row 0 is selected so ImportNow has a client before the user clicks one.
    clients_->setCurrentRow(0);

    // A folder list with places rather than a file dialog: the folder itself is the answer,
    // and a settings folder is usually hidden (~/.wine, a dot folder), which the list shows.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders_->setModel(model_);
    // Only the name column stays; the other file-system model columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        folders_->hideColumn(column);
    folders_->header()->hide();
    for (const auto& [name, path] : FolderPlaces())
        places_->addItem(name, path);
    folderLabel_->setTextFormat(Qt::PlainText);
    folderLabel_->setWordWrap(true);
    progress_->setValue(0);

    auto* choice = new QVBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("The client is located in this folder:"), this));
    choice->addWidget(places_);
    choice->addWidget(folders_, 1);
    choice->addWidget(folderLabel_);
    auto* from = new QVBoxLayout;
    from->addWidget(new QLabel(QStringLiteral("Import From:"), this));
    from->addWidget(clients_, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(from);
    columns->addLayout(choice, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(importNow_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("You can import settings from other IRC Clients here."), this));
    layout->addLayout(columns, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    connect(places_, &QComboBox::currentIndexChanged, this,
            [this](int index) { Guarded([&] { ShowPlace(index); }); });
    connect(folders_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        Guarded([&] { ChooseFolder(model_->filePath(index)); });
    });
    connect(importNow_, &QPushButton::clicked, this, [this] { Guarded([&] { ImportNow(); }); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // The first place, Home, is shown and chosen at start, since the index signal was not yet
    // connected when the items were added.
    ShowPlace(0);
    resize(640, 420);
}

void ImportDialog::ShowPlace(int index) {
    const QString path = places_->itemData(index).toString();
    // setRootPath starts the model on that directory and its returned index becomes the tree's
    // root; the place itself stays the chosen folder until a subfolder is clicked.
    folders_->setRootIndex(model_->setRootPath(path));
    ChooseFolder(path);
}

void ImportDialog::ChooseFolder(const QString& path) {
    folder_ = path;
    folderLabel_->setText(QDir::toNativeSeparators(path));
}

void ImportDialog::ImportNow() {
    const int row = clients_->currentRow();
    // The row is checked against the same vector the list was filled from; -1 means no selection.
    if (row < 0 || row >= int(ImportClients().size()))
        return;
    std::optional<ImportedSettings> read = ReadImport(folder_, ImportClients()[size_t(row)]);
    if (!read) {
        folderLabel_->setText(QStringLiteral("Cannot find settings in this Folder"));
        progress_->setValue(0);
        return;
    }
    // Maximum and value are both the server count, so the bar shows full; a successful read always
    // has at least one server.
    progress_->setMaximum(read->serverCount);
    progress_->setValue(read->serverCount);
    // An empty apply_ skips the hand-over, but the dialog still reports success.
    if (apply_)
        apply_(std::move(*read));
    folderLabel_->setText(QStringLiteral("Successfully Imported"));
    importNow_->setEnabled(false);
}

} // namespace norvu
