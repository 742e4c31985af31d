/*
 * Builds the settings page for the file server and edits its settings in place. Each control
 * writes its field the moment the user changes it, inside Guarded. The on/off pair calls the
 * server's SetOn, and the server's Switched signal sets the buttons back when the server changes
 * state by itself. Typing a root folder and choosing one with Browse both store rootFolder and
 * then redraw the line that ShowServedFolder takes from the server's ServedFolder. Each time the
 * page is shown, the greet file list and that line are read again.
 */
#include "dcc/widgets/file_server_page.h"

#include "base/guard.h"
#include "dcc/file_server.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace norvu {

FileServerPage::FileServerPage(FileServer& server, QWidget* parent)
    : QWidget(parent), server_(server) {
    FileServerSettings& settings = server_.Settings();
    auto* layout = new QVBoxLayout(this);

    auto* switchBox = new QGroupBox(QStringLiteral("File Server"), this);
    auto* switchLayout = new QHBoxLayout(switchBox);
    on_ = new QRadioButton(QStringLiteral("On"), switchBox);
    off_ = new QRadioButton(QStringLiteral("Off"), switchBox);
    auto* choice = new QButtonGroup(switchBox);
    choice->addButton(on_);
    choice->addButton(off_);
    switchLayout->addWidget(on_);
    switchLayout->addWidget(off_);
    switchLayout->addStretch(1);
    (settings.on ? on_ : off_)->setChecked(true);
    // Only on_ is connected. The group is exclusive, so checking off_ unchecks on_ and emits
    // toggled(false), which covers both directions.
    connect(on_, &QRadioButton::toggled, this,
            [this](bool checked) { Guarded([&] { server_.SetOn(checked); }); });
    // The session's end switches it off behind the page's back.
    connect(&server_, &FileServer::Switched, this,
            [this](bool on) { Guarded([&] { (on ? on_ : off_)->setChecked(true); }); });
    layout->addWidget(switchBox);

    auto* limits = new QGridLayout;
    limits->setColumnStretch(1, 1);
    // AddLimit keeps a reference to settings.maxUsers and writes into it, so those settings must
    // outlive the page.
    users_ = AddLimit(*limits, QStringLiteral("Max. Simultaneous Users"), settings.maxUsers,
                      usersValue_);
    gets_ = AddLimit(*limits, QStringLiteral("Max. Gets per User"), settings.maxGets, getsValue_);
    layout->addLayout(limits);

    auto* rootBox = new QGroupBox(QStringLiteral("FileServer Root Folder"), this);
    auto* rootLayout = new QVBoxLayout(rootBox);
    auto* rootRow = new QHBoxLayout;
    root_ = new QLineEdit(settings.rootFolder, rootBox);
    browse_ = new QPushButton(QStringLiteral("Browse..."), rootBox);
    rootRow->addWidget(root_, 1);
    rootRow->addWidget(browse_);
    rootLayout->addLayout(rootRow);
    auto* explanation = new QLabel(QStringLiteral("Users will be allowed to access this Folder and "
                                                  "its subfolders.  No folders above this Root "
                                                  "Folder can be accessed by users."),
                                   rootBox);
    explanation->setWordWrap(true);
    rootLayout->addWidget(explanation);
    served_ = new QLabel(rootBox);
    served_->setWordWrap(true);
    served_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rootLayout->addWidget(served_);
    connect(root_, &QLineEdit::textEdited, this, [this](const QString& text) {
        Guarded([&] {
            server_.Settings().rootFolder = text;
            ShowServedFolder();
        });
    });
    connect(browse_, &QPushButton::clicked, this, [this] { Guarded([this] { Browse(); }); });
    layout->addWidget(rootBox);

    auto* form = new QFormLayout;
    keyword_ = new QLineEdit(settings.keyword, this);
    connect(keyword_, &QLineEdit::textEdited, this,
            [this](const QString& text) { Guarded([&] { server_.Settings().keyword = text; }); });
    form->addRow(QStringLiteral("Keyword Trigger"), keyword_);
    greet_ = new QListWidget(this);
    connect(greet_, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { Guarded([&] { server_.Settings().greetFile = name; }); });
    form->addRow(QStringLiteral("Greet Message"), greet_);
    layout->addLayout(form);
    layout->addStretch(1);

    ShowServedFolder();
    RefreshGreetFiles();
}

// Adds one row (caption, slider, number) at the grid's current row count and returns the slider.
// It hands the number label back through shown, so the caller's member gets it.
QSlider* FileServerPage::AddLimit(QGridLayout& grid, const QString& caption, int& value,
                                  QLabel*& shown) {
    const int row = grid.rowCount();
    grid.addWidget(new QLabel(caption, this), row, 0);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(FileServerSettings::kMinLimit, FileServerSettings::kMaxLimit);
    // The value is set before valueChanged is connected, so this writes nothing back to the
    // settings.
    slider->setValue(value);
    shown = new QLabel(QString::number(value), this);
    // Two digits' width keeps the column from jumping as the number changes.
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    grid.addWidget(slider, row, 1);
    grid.addWidget(shown, row, 2);
    // The lambda holds a copy of the pointer itself, not a reference to the caller's pointer
    // variable.
    QLabel* label = shown;
    connect(slider, &QSlider::valueChanged, this, [&value, label](int chosen) {
        Guarded([&] {
            value = chosen;
            label->setNum(chosen);
        });
    });
    return slider;
}

void FileServerPage::ShowServedFolder() {
    // An empty ServedFolder stands for a root that is not a folder.
    const QString folder = server_.ServedFolder();
    served_->setText(folder.isEmpty() ? QStringLiteral("This is not a folder: nothing is served.")
                                      : QStringLiteral("Serving the folder %1").arg(folder));
}

void FileServerPage::RefreshGreetFiles() {
    // The chosen name is read before clear() runs.
    const QString chosen = server_.Settings().greetFile;
    // Without the blocker, clear() and addItems() would emit currentTextChanged and overwrite
    // greetFile. Because setCurrentRow also runs under the blocker, greetFile is not rewritten
    // here. With an empty list, row 0 does not exist, so no row is current.
    const QSignalBlocker quiet(greet_);
    greet_->clear();
    greet_->addItems(server_.GreetFiles());
    const QList<QListWidgetItem*> found = greet_->findItems(chosen, Qt::MatchExactly);
    // Nothing chosen, or the chosen file is gone: the first one greets.
    greet_->setCurrentRow(found.isEmpty() ? 0 : greet_->row(found.first()));
}

void FileServerPage::showEvent(QShowEvent* event) {
    Guarded([this] {
        // Files may have been added to the greet folder, or the root folder may have changed,
        // while the page was hidden.
        RefreshGreetFiles();
        ShowServedFolder();
    });
    QWidget::showEvent(event);
}

void FileServerPage::Browse() {
    // The dialog starts in the folder being served. It is opened without blocking and deletes
    // itself when it closes.
    auto* dialog =
        new QFileDialog(this, QStringLiteral("FileServer Root Folder"), server_.ServedFolder());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        Guarded([&] {
            // setText does not emit textEdited, so the setting and the served line are updated
            // here by hand.
            root_->setText(folder);
            server_.Settings().rootFolder = folder;
            ShowServedFolder();
        });
    });
    dialog->open();
}

} // namespace norvu
