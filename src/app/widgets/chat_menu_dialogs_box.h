#pragma once

#include "handlers/chat_menu_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace norvu {

class ChatPages;

// The chat menu's windows, window-modal over the main window and opened with open(), so
// the event loop (and the connection) runs on while one is open.
class ChatMenuDialogBoxes final : public ChatMenuDialogs {
public:
    ChatMenuDialogBoxes(QWidget& window, ChatPages& pages) : window_(&window), pages_(pages) {}

    void AskPassword(const QString& title,
                     std::function<void(PasswordAnswer, const QString& text)> done) override;
    void AskUserLimit(const QString& title, int maximum,
                      std::function<void(LimitAnswer, int limit)> done) override;
    void AskTopic(const QString& title, const QString& topic,
                  std::function<void(bool okay, const QString& text)> done) override;
    void AskSendTheme(const QString& themeName, const QString& nick,
                      std::function<void(bool send)> done) override;
    void AskSoundFile(const QString& title, const QString& folder,
                      std::function<void(const QString& path)> done) override;
    void ChooseFilesToSend(const QByteArray& nick) override;

private:
    QPointer<QWidget> window_;
    ChatPages& pages_;
};

} // namespace norvu
