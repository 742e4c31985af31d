/*
 * Builds the "Receiving File" dialog for one offer and turns its buttons into one DccFileAnswer,
 * handed to done together with the save folder. The folder field drives the Resume button: every
 * edit reruns UpdateResume, including a Browse choice, since that only sets the text. Answer uses
 * up done_, so the first answer wins. The finished signal that close() then emits finds done_
 * empty, while a close by Esc or the title bar reaches Answer with done_ still set and is answered
 * as Reject.
 */
#include "dcc/widgets/dcc_file_prompt_box.h"

#include "base/guard.h"
#include "base/protocol_text.h"
#include "dcc/receive_file.h"
#include "ui/unasked_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvu {

namespace {

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    // Names and nicks come from the network; markup in them stays text.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

DccFilePromptDialog::DccFilePromptDialog(const DccFileQuestion& question, DccFilePrompt::Done done,
                                         QWidget* parent)
    : QDialog(parent), question_(question), done_(std::move(done)) {
    setObjectName(QStringLiteral("receivingfile"));
    setWindowTitle(QStringLiteral("Receiving File"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        PlainLabel(DecodeProtocolText(question.nick) + QStringLiteral(" wants to send you"), this));
    layout->addWidget(PlainLabel(QStringLiteral("Size: ") + QString::number(question.size), this));
    layout->addWidget(PlainLabel(QStringLiteral("Filename: ") + question.fileName, this));
    themeNote_ = PlainLabel(
        QStringLiteral("This is a Theme file and should be placed in the 'Themes' folder."), this);
    // The note is always built and is only shown for theme files, so ThemeNote() never returns
    // null.
    themeNote_->setVisible(question.themeFile);
    layout->addWidget(themeNote_);

    auto* folderRow = new QHBoxLayout;
    // The folder arrives with "/" and is shown with the platform's separators; UpdateResume and
    // Answer convert it back before using it.
    folder_ = new QLineEdit(QDir::toNativeSeparators(question.folder), this);
    folder_->setObjectName(QStringLiteral("receivefolder"));
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    auto* buttons = new QHBoxLayout;
    accept_ = new QPushButton(QStringLiteral("Accept"), this);
    resume_ = new QPushButton(QStringLiteral("Resume"), this);
    ignore_ = new QPushButton(QStringLiteral("Ignore"), this);
    reject_ = new QPushButton(QStringLiteral("Reject"), this);
    for (QPushButton* button : {accept_, resume_, ignore_, reject_})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(folder_, &QLineEdit::textChanged, this, [this] { Guarded([&] { UpdateResume(); }); });
    connect(browse, &QPushButton::clicked, this, [this] {
        Guarded([&] {
            // The chooser opens without blocking and deletes itself on close; the chosen folder
            // arrives later through fileSelected.
            auto* chooser = new QFileDialog(this, QStringLiteral("Folder"), folder_->text());
            chooser->setFileMode(QFileDialog::Directory);
            chooser->setOption(QFileDialog::ShowDirsOnly);
            chooser->setAttribute(Qt::WA_DeleteOnClose);
            connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& chosen) {
                // Setting the text fires textChanged, which updates Resume for the new folder.
                Guarded([&] { folder_->setText(QDir::toNativeSeparators(chosen)); });
            });
            chooser->open();
        });
    });
    // Builds one slot per button, each holding its own answer by copy.
    const auto answer = [this](DccFileAnswer a) {
        return [this, a] { Guarded([&] { Answer(a); }); };
    };
    connect(accept_, &QPushButton::clicked, this, answer(DccFileAnswer::Accept));
    connect(resume_, &QPushButton::clicked, this, answer(DccFileAnswer::Resume));
    connect(ignore_, &QPushButton::clicked, this, answer(DccFileAnswer::Ignore));
    connect(reject_, &QPushButton::clicked, this, answer(DccFileAnswer::Reject));
    // Closed any other way (Esc, the window's close button): rejected.
    connect(this, &QDialog::finished, this,
            [this] { Guarded([&] { Answer(DccFileAnswer::Reject); }); });
    // Run once at the start, so Resume begins enabled only when the proposed folder already holds
    // a resumable file.
    UpdateResume();
}

void DccFilePromptDialog::UpdateResume() {
    const QString folder = QDir::fromNativeSeparators(folder_->text());
    // An empty field leaves Resume off rather than looking in the current directory. Otherwise
    // ResumableSize checks the offered name inside that folder: for a 1000-byte offer, a 400-byte
    // file there gives "Resume from 400 bytes.", and a file of 0 or 1000 bytes, or no file, leaves
    // plain "Resume" disabled.
    const std::optional<quint64> size =
        folder.isEmpty() ? std::nullopt
                         : ResumableSize(QDir(folder).filePath(question_.fileName), question_.size);
    resume_->setEnabled(size.has_value());
    resume_->setText(size ? QStringLiteral("Resume from %1 bytes.").arg(*size)
                          : QStringLiteral("Resume"));
}

void DccFilePromptDialog::Answer(DccFileAnswer answer) {
    // Once an answer has been given, done_ is empty, so later calls do nothing, including the one
    // from the finished signal that close() causes.
    if (!done_)
        return;
    // The folder is trimmed and given a trailing "/" so a file name can be appended to it
    // directly; an empty field stays empty.
    QString folder = QDir::fromNativeSeparators(folder_->text().trimmed());
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    // Once: the dialog's own closing must not answer a second time.
    std::exchange(done_, nullptr)(answer, folder);
    close();
}

void DccFilePromptBox::AskDccFile(const DccFileQuestion& question, Done done) {
    auto* dialog = new DccFilePromptDialog(question, std::move(done), window_);
    // Each question gets its own dialog, which deletes itself when closed; open() returns at once,
    // so AskDccFile returns before the answer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
    KeepTypingOut(*dialog);
}

} // namespace norvu
