/*
 * Serves the chat menu's dialog requests by creating one window per request, parented to the main
 * window and opened with open(). Each call returns at once, and its answer arrives later through
 * the done callback. The chat windows answer through their own Reply, while the sound-file chooser
 * answers through a finished handler here. Choosing files to send is handed to ChatPages.
 */
#include "app/widgets/chat_menu_dialogs_box.h"

#include "app/widgets/chat_menu_dialogs_windows.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/sounds_page.h"
#include "base/guard.h"

#include <QFileDialog>

namespace norvu {

namespace {

void OpenOver(QWidget* window, QDialog* dialog) {
    // window_ is a QPointer, so once the main window is gone it reads as null and the dialog falls
    // back to application modality.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->open();
}

} // namespace

void ChatMenuDialogBoxes::AskPassword(
    const QString& title, std::function<void(PasswordAnswer, const QString& text)> done) {
    OpenOver(window_, new PasswordWindow(title, std::move(done), window_));
}

void ChatMenuDialogBoxes::AskUserLimit(const QString& title, int maximum,
                                       std::function<void(LimitAnswer, int limit)> done) {
    OpenOver(window_, new UserLimitWindow(title, maximum, std::move(done), window_));
}

void ChatMenuDialogBoxes::AskTopic(const QString& title, const QString& topic,
                                   std::function<void(bool okay, const QString& text)> done) {
    OpenOver(window_, new TopicWindow(title, topic, std::move(done), window_));
}

void ChatMenuDialogBoxes::AskSendTheme(const QString& themeName, const QString& nick,
                                       std::function<void(bool send)> done) {
    OpenOver(window_, new SendThemeWindow(themeName, nick, std::move(done), window_));
}

void ChatMenuDialogBoxes::AskSoundFile(const QString& title, const QString& folder,
                                       std::function<void(const QString& path)> done) {
    auto* dialog = new QFileDialog(window_, title, folder, kSoundFileFilters);
    dialog->setObjectName(QStringLiteral("soundfiledialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Deleted on close, and the connection below uses the dialog as its context, so the handler
    // goes away with the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, done = std::move(done), answered = false](int result) mutable {
                         Guarded([&] {
                             if (answered)
                                 return;
                             answered = true;
                             const QStringList files = dialog->selectedFiles();
                             done(result == QDialog::Accepted && !files.isEmpty() ? files.first()
                                                                                  : QString());
                         });
                     });
    OpenOver(window_, dialog);
}

void ChatMenuDialogBoxes::ChooseFilesToSend(const QByteArray& nick) {
    pages_.ChooseFilesToSend(window_, nick);
}

} // namespace norvu
