#pragma once

#include "chat/widgets/chat_window.h"

#include <QHash>
#include <QObject>
#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;

namespace norvu {

class ChatRegistry;
class Client;
struct Tpickeritem;

// Shows the chat registry in the main window's page switcher until the picker takes its
// place: the group pages under their headers and one page per chat, in registry order,
// captions of chats with new text in bold. It also builds the chat windows.
class ChatPages : public QObject {
    Q_OBJECT
public:
    ChatPages(Client& client, QListWidget& switcher, QStackedWidget& stack, QWidget& settingsPage);
    ~ChatPages() override;

    // The page of a registry entry (a group page or a chat window), or null.
    QWidget* PageOf(const Tpickeritem* record) const { return pages_.value(record); }
    QListWidgetItem* ItemOf(const Tpickeritem* record) const;
    // The "Private Chat" page's field and its "Do" button's action.
    QLineEdit* PrivateChatField() const { return privateField_; }
    void PrivateChatDo();
    // Typed text of a chat's entry: sent to the channel or the partner and shown as the
    // user's own line; a line starting with "/" goes to the server as it is.
    void SendTyped(Tpickeritem& record, const QString& text);

private:
    QWidget* BuildPublicChatPage();
    QWidget* BuildPrivateChatPage();
    QWidget* BuildDccChatPage();
    QWidget* BuildFilesPage();
    void OnChatAdded(Tpickeritem* record);
    void OnChatRemoving(Tpickeritem* record);
    void Refresh();
    void OnCurrentRowChanged(int row);

    Client& client_;
    ChatRegistry& registry_;
    QListWidget& switcher_;
    QStackedWidget& stack_;
    std::unique_ptr<WidgetChatWindowFactory> factory_;
    QHash<const Tpickeritem*, QWidget*> pages_;
    QLineEdit* privateField_ = nullptr;
};

} // namespace norvu
